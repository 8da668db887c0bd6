#!/usr/bin/env bash
# Plays the test level through the driver: zone, aim and action button, exit, complete panel;
# then picks up two items into the inventory.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
out=$("$exe" --headless --scene "$root/tests/scenes/TestLevel.json" --scene-dir "$root/scenes" --data-dir "$tmp" --drive "$root/tests/drive/gameplay.jsonl" 2>&1) || fail "exit $?"
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }
line start | grep -q '"task":0' || fail "start"
line kitchen | grep -q '"task":1' || fail "kitchen zone did not finish task 0"
line aimed | grep -q '"color":\[0.0,1.0,0.0,1.0\]' || fail "crosshair not green when aimed"
line pressed | grep -q '"task":2' || fail "action button did not finish task 1"
line exit | grep -q '"complete":true' || fail "exit did not complete the level"
line complete | grep -q '"active":true' || fail "complete panel hidden"

# Picking up: the counter's meat and bulb land in the first two slots with their icons.
out=$("$exe" --headless --scene "$root/tests/scenes/TestLevel.json" --scene-dir "$root/scenes" --data-dir "$tmp" --drive "$root/tests/drive/pickup.jsonl" 2>&1) || fail "pickup exit $?"
line slot0 | grep -q '"sprite":"icons/meat"' || fail "meat not in slot 0"
line slot1 | grep -q '"sprite":"icons/bulb"' || fail "bulb not in slot 1"
echo "gameplay drive: ok"
