#!/bin/sh
# The help file beside a program is found when the program is started by its bare name
# through PATH from another folder, as an installed program is.
# usage: help_through_path.sh HELP_TOPIC_PROGRAM HELP_FILE
program="$1"
help="$2"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/elsewhere"
cp "$program" "$scratch/bin/help-topic" && cp "$help" "$scratch/bin/zelvorin.hlp" || exit 1
title=$(sed -n 's/^@1000 //p' "$help")
[ -n "$title" ] || { echo "no topic 1000 in $help"; exit 1; }
cd "$scratch/elsewhere" || exit 1
out=$(PATH="$scratch/bin:$PATH" help-topic 1000) || { echo "through PATH: $out"; exit 1; }
[ "$out" = "$title" ] || { echo "through PATH: \"$out\", not \"$title\""; exit 1; }
echo "ok"
