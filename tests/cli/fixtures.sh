#!/usr/bin/env bash
# Plays the household fixtures, the keypad lock and the zones on the rules level through the
# driver (walking, aiming, the USE button, the keypad's keys and the rewarded-ad step). The
# seed fixes the photo frame's code, which keypad.jsonl types.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
run() { out=$("$exe" --headless --scene Rules --scene-dir "$root/scenes" --data-dir "$tmp/$1" --seed 3 --drive "$root/tests/drive/$1" 2>&1) || fail "$1: exit $?"; }
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }

run fixtures.jsonl
line ovenShutState | grep -q '"Oven":{"enabled":true,"fields":{[^}]*"used":false' || fail "the oven was used behind its closed door"
line ovenReady | grep -q '"active":true' || fail "the open oven shows no USE button"
line cooking | grep -q '"used":true' || fail "the meat did not go in"
line doorShut | grep -q '"rotation":\[0.0,0.0,0.0\]' || fail "the oven door did not close while cooking"
line cooked | grep -q '"baked":true' || fail "the meat is not cooked after 8 s"
line cooked | grep -q '"picked":false' || fail "the cooked meat still counts as picked"
line doorOpen | grep -q '"rotation":\[0.0,260.0,0.0\]' || fail "the oven door did not open again"
line fitted | grep -q '"task":12' || fail "fitting the bulb did not finish task 11"
line lampHasBulb | grep -q '"haveBulb":true' || fail "the fitted bulb did not reach the lamp"
line lit | grep -q '"task":13' || fail "the lit storage lamp did not finish task 12"
line light | grep -q '"active":true' || fail "the lamp's light is off"
line flipped | grep -q '"task":6' || fail "the first flip did not finish the current task"
code=$(line code | sed -n 's/.*"text":"\([0-9]*\)".*/\1/p')
case " 4021 7315 860 5549 " in *" $code "*) ;; *) fail "the frame shows '$code', not a candidate";; esac
line handle | grep -q "\"newPass\":$code" || fail "the handle did not get the frame's code $code"
line red | grep -q '"currentStatus":false' || fail "the first press did not turn the button red"
line alerted | grep -q '"isAlert":true' || fail "the press did not alert the father"
line green | grep -q '"currentStatus":true' || fail "the second press did not turn the button green"
line pressedTwice | grep -q '"task":8' || fail "each press should finish the current task"
line studying | grep -q '"isAlert":false' || fail "the study desk did not clear the alert"

run keypad.jsonl
line code | grep -q '"text":"7315"' || fail "seed 3 should show 7315"
line tooEarly | grep -q '"active":false' || fail "the handle works before task 16"
line open | grep -q '"active":true' || fail "the handle did not open the keypad"
line barHidden | grep -q '"active":false' || fail "the code bar shows before the ad"
line offer | grep -q '"text":"Show Password"' || fail "the reveal offer"
line revealAd | grep -q '"placement":"Get_Password_Rwd"' || fail "the reveal offer's rewarded ad"
line revealed | grep -q '"active":true,"activeSelf":true,"color":\[[^]]*\],"displayText":"7315"' || fail "the code bar after the ad"
line offerGone | grep -q '"active":false' || fail "the reveal button stays after the ad"
line leadingZero | grep -q '"text":"07315"' || fail "the typed digits"
line wrong | grep -q '"typedPassword":""' || fail "a wrong code leaves typed digits"
line stillOpen | grep -q '"active":true' || fail "a wrong code closed the keypad"
line wrongSaid | grep -q '"text":"Wrong Password"' || fail "no Wrong Password"
line closed | grep -q '"active":false' || fail "the cross did not close the keypad"
line reopened | grep -q '"typedPassword":"73"' || fail "typed digits lost on closing"
line unlocked | grep -q '"task":17' || fail "the right code did not finish task 16"
line done | grep -q '"active":false' || fail "the keypad stays open after the right code"
line door | grep -q '"isDoorLocked":false' || fail "the main door is still locked"
line door | grep -q '"rotation":\[0.0,250.0,0.0\]' || fail "the main door did not open"

run zones.jsonl
line desk | grep -q '"task":2' || fail "the study desk did not finish task 1"
line studying | grep -q '"isStudying":true' || fail "no study mode at the desk"
line handHidden | grep -q '"active":false' || fail "the hand shows at the desk"
line leftDesk | grep -q '"isStudying":false' || fail "study mode stays after leaving"
line barFull | grep -q '"value":1.0' || fail "the hint bar did not fill"
line hintAd | grep -q '"placement":"Env_Hint_Rwd"' || fail "the hint spot's rewarded ad"
line hintShown | grep -q '"active":true' || fail "the hint reward did not show the objective"
line resting | grep -q '"active":false' || fail "the marker shows while the spot rests"
line rested | grep -q '"active":true' || fail "the marker did not come back after 3.5 s"
line count1 | grep -q '"text":"Ads  1 / 2"' || fail "the first speed-up ad was not counted"
line count2 | grep -q '"text":"Ads  2 / 2"' || fail "the second speed-up ad was not counted"
line boosted | grep -q '"isBoost":true' || fail "the ad that completes the count did not boost"
line fast | grep -q '"boosted":true' || fail "the controller did not take the boost"
line window | grep -q '"task":5' || fail "the window did not finish task 4"
line exit | grep -q '"complete":true' || fail "the exit did not complete the level"
line complete | grep -q '"active":true' || fail "the complete panel is hidden"
echo "fixtures drive: ok"
