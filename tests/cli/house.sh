#!/usr/bin/env bash
# Plays the house (scenes/GamePlay.json) by hand from the start to the escape with
# tests/drive/house.jsonl: every task of the eighteen is finished by its own action, in order,
# and the complete panel shows. --seed 3 makes the photo frame show 2684.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
out=$("$exe" --headless --scene GamePlay --seed 3 --scene-dir "$root/scenes" --data-dir "$tmp" --drive "$root/tests/drive/house.jsonl" 2>&1) || fail "exit $?"
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }
line start | grep -q '"task":0,"taskCount":18' || fail "the house does not start at task 0 of 18"
for n in $(seq 1 17); do
  line "task$n" | grep -q "\"task\":$n," || fail "task $((n - 1)) was not finished by its action"
done
line alerted | grep -q '"isAlert":true' || fail "the exhaust button did not alert the father"
line fatherBack | grep -q '"raisedFlags":\["Sitting"\]' || fail "the father did not go back to his armchair"
line dogEating | grep -q '"isEating":true' || fail "the dog is not eating"
line code | grep -q '"text":"2684"' || fail "the photo frame's code for seed 3"
line adBreak | grep -q '"active":true' || fail "the timed ad break did not show after a minute of play"
line afterBreak | grep -q '"fullscreen":null' || fail "the break's interstitial is still on screen"
line rateUs | grep -q '"active":true' || fail "the rating popup did not show after 65 s of play"
line rateUsClosed | grep -q '"active":false' || fail "the rating popup's thank-you panel did not close"
line keypad | grep -q '"active":true' || fail "the keypad did not open"
line escaped | grep -q '"complete":true' || fail "the escape did not complete the level"
line complete | grep -q '"active":true' || fail "the complete panel is hidden"
# The house's first minute, which scripts/play plays and takes its screenshot from.
out=$("$exe" --headless --scene GamePlay --scene-dir "$root/scenes" --data-dir "$tmp/intro" --drive "$root/tests/drive/house_intro.jsonl" 2>&1) || fail "intro: exit $?"
line exhaust | grep -q '"task":1,' || fail "intro: the exhaust button did not finish task 0"
# The baked navigation mesh is the level's, and a scene without a baked file is refused.
out=$("$exe" bake-navmesh --scene GamePlay --scene-dir "$root/scenes" --check 2>&1) || fail "bake-navmesh --check: exit $? (run scripts/bake-navmesh)"
# Stale means baked from other input than the level gives: in a copy of the scenes, the first
# static wall or piece of furniture 1 mm east, or a thinner walker; a fresh bake is current.
cp -r "$root/scenes" "$tmp/scenes"
stale() {
  jq "$1" "$root/scenes/GamePlay.json" > "$tmp/scenes/GamePlay.json"
  out=$("$exe" bake-navmesh --scene GamePlay --scene-dir "$tmp/scenes" --check 2>&1); status=$?
  [ $status -eq 1 ] && printf '%s\n' "$out" | grep -q 'GamePlay.navmesh is stale: baked from input [0-9a-f]\{16\}, the scene now gives' ||
    fail "bake-navmesh --check after $2: exit $status"
}
stale '[paths(type == "object" and has("position") and any(.components[]?; .type == "BoxCollider" and .fields.isStatic and (.fields.isTrigger | not)))][0] as $p | setpath($p + ["position", 0]; getpath($p + ["position", 0]) + 0.001)' "moving a wall"
stale '(.. | objects | select(.type? == "NavMeshSurface") | .fields.agentRadius) = 0.25' "a thinner walker"
out=$("$exe" bake-navmesh --scene GamePlay --scene-dir "$tmp/scenes" 2>&1) && out=$("$exe" bake-navmesh --scene GamePlay --scene-dir "$tmp/scenes" --check 2>&1) ||
  fail "bake-navmesh --check after a bake: exit $?"
rm "$tmp/scenes/navmesh/GamePlay.navmesh"
out=$("$exe" bake-navmesh --scene GamePlay --scene-dir "$tmp/scenes" --check 2>&1); status=$?
[ $status -eq 1 ] && printf '%s\n' "$out" | grep -q 'GamePlay.navmesh is missing' || fail "bake-navmesh --check without a file: exit $status"
out=$("$exe" bake-navmesh --scene Rules --scene-dir "$root/scenes" 2>&1); status=$?
[ $status -eq 2 ] && printf '%s\n' "$out" | grep -q 'no NavMeshSurface with a bakedFile' || fail "bake-navmesh on a scene without a baked file: exit $status"
echo "house: ok"
