#!/usr/bin/env bash
# No file of the game folder FROM includes a header of the game folder TO (also not by climbing
# out with "../"): FROM sits below TO. The game library has one include root (src/), so this is
# checked on the sources rather than by the build.
# Usage: folder_cannot_include.sh SOURCE_DIR FROM TO   (e.g. net lobby)
set -uo pipefail
source=$1 from=$2 to=$3
dir="$source/src/$from"
files=$(find "$dir" -name '*.h' -o -name '*.cpp' 2>/dev/null | wc -l)
if [ "$files" -eq 0 ]; then
  echo "FAIL: no sources under $dir"
  exit 1
fi
wrong=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(\.\./)*$to/" "$dir" --include='*.h' --include='*.cpp')
if [ -n "$wrong" ]; then
  echo "FAIL: src/$from includes src/$to (src/$from is below it):"
  echo "$wrong"
  exit 1
fi
echo "ok: none of the $files files of src/$from includes src/$to"
