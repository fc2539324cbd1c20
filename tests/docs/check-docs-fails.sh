#!/usr/bin/env bash
# The docs check must catch a missing path and a failing runnable block,
# and must not run a block that is only shown.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$("$root/scripts/check-docs" tests/docs/broken.md 2>&1)"
status=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[[ $status -eq 1 ]] || fail "exit status $status, not 1"
grep -q 'broken.md:4: names scripts/no-such-script, which does not exist' <<<"$out" || fail "missing path not named"
grep -q 'scripts/check-docs, which' <<<"$out" && fail "an existing path was named"
grep -q 'broken.md:14: block exits 1' <<<"$out" || fail "failing block not named"
grep -q 'broken.md:8: block' <<<"$out" && fail "the block that holds was named"
[[ $(grep -c ': running ' <<<"$out") -eq 2 ]] || fail "not exactly the two runnable blocks ran"
echo "check-docs catches what the broken doc claims"
