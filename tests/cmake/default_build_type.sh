#!/bin/sh
# A configure line that names no build type, as the README's install has it, gives an
# optimised build. The engine alone is configured (nothing is compiled) in a scratch folder.
# usage: default_build_type.sh CMAKE SOURCE_DIR
cmake="$1"
source="$2"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
env -u CMAKE_BUILD_TYPE -u CMAKE_CONFIGURATION_TYPES "$cmake" -S "$source" -B "$scratch" -G Ninja \
  -DZELVORIN_ENGINE_ONLY=ON -DZELVORIN_TESTS=OFF -DZELVORIN_CCACHE=OFF > "$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$scratch/CMakeCache.txt")
case "$type" in
  Release | RelWithDebInfo) ;;
  *) echo "build type \"$type\""; exit 1 ;;
esac
grep -q '^ *FLAGS = .*-O[23s]' "$scratch/build.ninja" || { echo "no optimisation flag in build.ninja"; exit 1; }
echo "ok"
