#!/usr/bin/env bash
# The action through its keys: E, and the gamepad's south button, each act on the red button
# exactly as a tap on the action button does, and only while the button is shown.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }
for k in key pad; do
  out=$("$exe" --headless --scene "$root/tests/scenes/TestLevel.json" --scene-dir "$root/scenes" --data-dir "$tmp/$k" --drive "$root/tests/drive/action_$k.jsonl" 2>&1) || fail "$k: exit $?"
  line before | grep -q '"active":false' || fail "$k: the action button shows before aiming"
  line hidden | grep -q '"task":1' || fail "$k: acted while the action button was hidden"
  line aimed | grep -q '"active":true' || fail "$k: the action button is not shown when aimed"
  line pressed | grep -q '"task":2' || fail "$k: did not finish task 1"
done
echo "action keys: ok"
