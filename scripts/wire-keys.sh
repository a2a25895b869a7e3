#!/usr/bin/env bash
# Every wire key is spelled once, in common/. This lists the keys the catalogue spells (each
# quoted word in common/, outside comments and includes) and looks for them quoted in the
# client and the server (src/, app/, server/), outside comments. A hit fails, unless
# scripts/wire-keys.allow names that word in that file: a word that is not a wire key there
# (a preference key, a picture's name, a saved file's field), with the reason.
# An allow entry that matches nothing fails too, so the list cannot go stale.
# Usage: wire-keys.sh [ROOT]   (ROOT: the source tree, default the one holding this script)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
allow="$root/scripts/wire-keys.allow"
cd "$root" || exit 2

# Quoted words of a C++ file, one "file<TAB>line<TAB>word" a line; comments and includes skipped.
words() {
  awk '
    FNR == 1 { block = 0 }
    {
      line = $0
      if (block) { if (index(line, "*/")) { line = substr(line, index(line, "*/") + 2); block = 0 } else next }
      while (match(line, /\/\*/)) {
        rest = substr(line, RSTART + 2)
        if (index(rest, "*/")) line = substr(line, 1, RSTART - 1) substr(rest, index(rest, "*/") + 2)
        else { line = substr(line, 1, RSTART - 1); block = 1 }
      }
      if (line ~ /^[ \t]*#[ \t]*include/) next
      sub(/(^|[ \t])\/\/.*$/, "", line)
      while (match(line, /"[A-Za-z_][A-Za-z0-9_]*"/)) {
        print FILENAME "\t" FNR "\t" substr(line, RSTART + 1, RLENGTH - 2)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$@"
}

mapfile -t catalogue < <(find common -name '*.h' -o -name '*.cpp' | sort)
if [ ${#catalogue[@]} -eq 0 ]; then
  echo "FAIL: no catalogue files under $root/common"
  exit 1
fi
# The flag spellings of the reading rule are values, not keys.
keys=$(words "${catalogue[@]}" | cut -f3 | grep -vxE 'true|false|True|False' | sort -u)
if [ -z "$keys" ]; then
  echo "FAIL: the catalogue spells no key"
  exit 1
fi

mapfile -t sources < <(find src app server -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
hits=$(words "${sources[@]}" | awk -F'\t' 'NR == FNR { key[$0] = 1; next } ($3 in key)' <(echo "$keys") -)

allowed=""
[ -f "$allow" ] && allowed=$(grep -vE '^[[:space:]]*(#|$)' "$allow" | awk '{print $1 "\t" $2}')
failed=0
unlisted=$(awk -F'\t' 'NR == FNR { ok[$1 "\t" $2] = 1; next } !(($1 "\t" $3) in ok) { print $1 ":" $2 ": \"" $3 "\"" }' \
  <(echo "$allowed") <(echo "$hits"))
if [ -n "$unlisted" ]; then
  echo "FAIL: wire keys spelled outside common/ (write and read them through the catalogue's types):"
  echo "$unlisted"
  failed=1
fi
stale=$(awk -F'\t' 'NR == FNR { used[$1 "\t" $3] = 1; next } $0 != "" && !($0 in used) { print }' \
  <(echo "$hits") <(echo "$allowed") | tr '\t' ' ')
if [ -n "$stale" ]; then
  echo "FAIL: entries of scripts/wire-keys.allow that match nothing (remove them):"
  echo "$stale"
  failed=1
fi
[ $failed -eq 0 ] && echo "ok: $(echo "$keys" | wc -l) catalogue keys, none spelled outside common/ but the $(echo "$allowed" | grep -c .) listed non-wire uses"
exit $failed
