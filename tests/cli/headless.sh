#!/usr/bin/env bash
# The headless runner's command line: the summary, and exit status 2 with one clear line on bad input.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --scene Sample --seconds 1 --data-dir "$tmp/data" --scene-dir "$root/scenes") || fail "sample run exited $?"
echo "$out" | grep -q '"frames":50' || fail "summary: $out"
echo "$out" | grep -q '"fixedSteps":50' || fail "summary: $out"
echo "$out" | grep -q '"liveObjects":6' || fail "summary: $out"

"$exe" --help | grep -q -- '--scene' || fail "--help"
"$exe" --version | grep -q '^tiptoe ' || fail "--version"

expect_bad() {  # expect_bad <fragment> <args...>
  local frag=$1; shift
  local err; err=$("$exe" "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -eq 2 ] || fail "exit $rc for $*: $err"
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "more than one line for $*: $err"
  printf '%s' "$err" | grep -qF -- "$frag" || fail "expected '$frag' for $*, got: $err"
}
printf '{"objects": [' > "$tmp/broken.json"
printf '{"objects": [{"name": "A", "components": [{"type": "Animator", "fields": {"parameters": 3}}]}]}' > "$tmp/wrong.json"
printf '{"objects": [{"name": "A", "components": [{"type": "Ghost"}]}]}' > "$tmp/ghost.json"
expect_bad "cannot open" --headless --scene "$tmp/missing.json" --data-dir "$tmp/data"
expect_bad "malformed JSON" --headless --scene "$tmp/broken.json" --data-dir "$tmp/data"
expect_bad "object 'A': Animator.parameters: expected a list" --headless --scene "$tmp/wrong.json" --data-dir "$tmp/data"
expect_bad "unknown component type \"Ghost\"" --headless --scene "$tmp/ghost.json" --data-dir "$tmp/data"
expect_bad "unknown argument" --bogus
expect_bad "--seconds expects a non-negative number" --headless --scene Sample --seconds abc
expect_bad "--scene is required" --headless
echo "headless CLI: ok"
