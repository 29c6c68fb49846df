#!/usr/bin/env bash
# Fails when the map in docs/ (or the top README) names a file or folder of the tree that is
# not there: a page that points at a moved or deleted file misleads whoever reads it next.
# A path is any word that starts with one of the tree's top folders and a slash; words with
# a placeholder (`<method>`, `*`, `...`) name a pattern, not a file, and are passed over, as
# is what a build makes (`build/...`). A name may leave out its extension, as commands
# such as BATCH take it.
set -euo pipefail
cd "$(dirname "$0")/.."
tops='\.ci|app|engine|dialogs|charts|qtshared|shared|tests|fuzz|benchmarks|tools|scripts|samples|cmake|docs'
missing=0
while IFS=: read -r page path; do
  case "$path" in *'<'* | *'*'* | *...*) continue ;; esac
  path=${path%.}            # a full stop after a path ends the sentence
  [ -e "$path" ] && continue
  compgen -G "$path.*" >/dev/null && continue   # a name given without its extension (BATCH)
  echo "$page names $path, which is not in the tree" >&2
  missing=1
done < <(grep -oE "(^|[^A-Za-z0-9_./-])($tops)/[A-Za-z0-9_./<>*-]*" docs/*.md README.md \
           | sed -E 's/^([^:]*):[^A-Za-z.]*/\1:/' | sort -u)
exit "$missing"
