#!/usr/bin/env bash
# scripts/wire-keys.sh must fail on a catalogue key spelled outside common/ and on a stale allow
# entry, and pass on the same tree without them: it runs on a small copy of the tree with a
# planted key and then with a planted allow entry.
# Usage: wire_keys_check_fails_on_a_spelled_key.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/net" "$work/server"
cp -r "$source/common" "$work/"
cp "$source/scripts/wire-keys.sh" "$work/scripts/"
: >"$work/scripts/wire-keys.allow"
cat >"$work/src/net/Clean.cpp" <<'CPP'
// "thrown_card_point" in a comment is no spelling.
#include "MatchStatePayloads.h"
int Clean() { return 0; }
CPP
fail() { echo "FAIL: $*"; exit 1; }

out=$(bash "$work/scripts/wire-keys.sh" "$work") || fail "a clean tree failed: $out"
echo "$out"

cat >"$work/server/Planted.cpp" <<'CPP'
const char* kPlanted = "thrown_card_point";
CPP
out=$(bash "$work/scripts/wire-keys.sh" "$work") && fail "a planted key passed: $out"
grep -q 'server/Planted.cpp:1: "thrown_card_point"' <<<"$out" || fail "the planted key was not named: $out"
echo "ok: the planted key fails the check:"
echo "$out"

echo 'server/Planted.cpp thrown_card_point   # allowed for the test' >"$work/scripts/wire-keys.allow"
bash "$work/scripts/wire-keys.sh" "$work" >/dev/null || fail "an allowed word failed"
rm "$work/server/Planted.cpp"
out=$(bash "$work/scripts/wire-keys.sh" "$work") && fail "a stale allow entry passed: $out"
grep -q 'match nothing' <<<"$out" || fail "the stale entry was not named: $out"
echo "ok: a stale allow entry fails the check"
