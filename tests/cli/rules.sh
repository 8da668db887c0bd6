#!/usr/bin/env bash
# Plays the rules level through the driver: one whole catch cycle (caught by the father, the
# mop from its zone for a rewarded ad, every spot mopped by aiming, back at the start); the
# guard dog's countdown, the skip offer and feeding the dog; the father's sight and both
# parents leaving a punished child alone.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
run() { out=$("$exe" --headless --scene Rules --scene-dir "$root/scenes" --data-dir "$tmp" --drive "$root/tests/drive/$1" 2>&1) || fail "$1: exit $?"; }
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }

run catch.jsonl
line seen | grep -q '"detectKid":true' || fail "the father did not see the child"
line caught | grep -q '"isCleaning":true' || fail "not punished"
line caught | grep -q '"total_cleanable":3' || fail "four renderers should leave three spots to clean"
line atCleaning | grep -q '"position":\[8.0,0.8[0-9]*,-6.5\]' || fail "not at the cleaning point"
line fatherBack | grep -q '"raisedFlags":\["Sitting"\]' || fail "the father did not sit again"
line fatherBack | grep -q '"position":\[-9.0,0.0,6.0\],"rotation":\[0.0,90.0,0.0\]' || fail "the father is not on his seat"
line skipShown | grep -q '"active":true' || fail "skip button hidden while cleaning"
line adsCaught | grep -q 'Inter_You_Loser_cls' && fail "the loser interstitial asked for with its flag off"
line mopAd | grep -q '"placement":"Env_Mob_Rwd"' || fail "the mop zone's rewarded ad"
line holding | grep -q '"currentInventoryItems":"Player/Camera/Hand/Mop:InventoryItem"' || fail "mop not in the hand"
line spot0Half | grep -q '"color":\[1.0,1.0,1.0,0.50' || fail "1 s of mopping should leave alpha 0.5"
line spot0Done | grep -q '"active":false' || fail "spot 0 not cleaned after aiming again"
line oneLeft | grep -q '"total_cleanable":2' || fail "spot 0 not counted once"
line cleaned | grep -q '"isCleaning":false' || fail "the punishment did not end"
line backAtStart | grep -q '"position":\[0.0,0.8[0-9]*,-6.0\]' || fail "not back at the start point"
line end | grep -q '"task":0' || fail "the task changed"
run dog.jsonl
line barking | grep -q '"isBarking":true' || fail "the dog does not bark at the child"
line barking | grep -q '"raisedFlag":"Dog_Attack"' || fail "not in the attack pose"
line barking | grep -q '"endGame":[4-6]\.' || fail "the countdown is not running"
line left | grep -q '"endGame":10.0' || fail "leaving did not reset the countdown"
line left | grep -q '"raisedFlag":"Dog_Idle"' || fail "leaving did not rest the dog"
line notYet | grep -q '"isCleaning":false' || fail "caught before a full 10 s after coming back"
line caught | grep -q '"isCleaning":true' || fail "10 s in the zone did not catch"
line quiet | grep -q '"isBarking":false' || fail "barking during the punishment"
line offer | grep -q '"displayText":"Skip Punishment!"' || fail "the skip offer"
line skipAd | grep -q '"placement":"Skip_Punishment_Rwd"' || fail "the skip offer's rewarded ad"
line skipped | grep -q '"isCleaning":false' || fail "the skip reward did not end the punishment"
line atStart | grep -q '"position":\[0.0,0.8[0-9]*,-6.0\]' || fail "not back at the start after skipping"
line fed | grep -q '"isEating":true' || fail "the bowl did not feed the dog"
line keyFree | grep -q '"dogEating":true' || fail "the store key is still guarded"
line ignored | grep -q '"isCleaning":false' || fail "a fed dog caught the child"
line eating | grep -q '"raisedFlag":"Dog_Eating"' || fail "the fed dog is not eating"
line keyTaken | grep -q '"sprite":"icons/key"' || fail "the store key was not taken"
run parent.jsonl
line hidden | grep -q '"detectKid":false' || fail "seen through the screen"
line hidden | grep -q '"currentState":"Sitting"' || fail "the father got up for a hidden child"
line seen | grep -q '"detectKid":true' || fail "not seen in the open"
line seen | grep -q '"currentState":"Chasing"' || fail "the father does not pursue"
line caught | grep -q '"isCleaning":true' || fail "the father did not catch the child"
line fatherIgnores | grep -q '"detectKid":true,"distance":null' || fail "the father should see but not pursue"
line fatherIgnores | grep -q '"currentState":"Sitting"' || fail "the father pursued during the punishment"
line motherIgnores | grep -q '"detectKid":true,"distance":null' || fail "the mother should see but not pursue"
line motherIgnores | grep -q '"currentState":"Petrolling"' || fail "the mother pursued during the punishment"
echo "rules drive: ok"
