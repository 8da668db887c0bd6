#!/usr/bin/env bash
# The HUD's warnings played through the driver on the rules level, at the rules' own edges:
# the eye hidden just outside the father's sight sphere and cone and red just inside (where
# his sight test passes and he sets off), open while he sees a punished child he leaves alone;
# the dog's ring nearly full at 9.9 s and gone with the catch at 10.1 s; and the line that
# names who caught the child.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; echo "$out" | head -60; exit 1; }
out=$("$exe" --headless --scene Rules --scene-dir "$root/scenes" --data-dir "$tmp" --seed 3 \
  --drive "$root/tests/drive/alerts.jsonl" 2>&1) || fail "alerts.jsonl: exit $?"
line() { printf '%s\n' "$out" | grep "\"label\":\"$1\""; }
eye() { line "$1" | grep -q "\"eyeState\":\"$2\"" || fail "$1: the eye should be $2: $(line "$1" | grep -o '"AlertHud":{[^}]*}[^}]*}')"; }
sees() { line "${1}Father" | grep -q "\"detectKid\":$2" || fail "$1: the father's detectKid should be $2"; }

eye start hidden
eye radiusOut hidden; sees radiusOut false
eye radiusIn chase; sees radiusIn true
line seatedAgain | grep -q '"currentState":"Sitting"' || fail "the father did not sit again"
eye lost hidden
eye coneOut hidden; sees coneOut false
eye coneIn chase; sees coneIn true
line dadCaught | grep -q '"isCleaning":true' || fail "the father did not catch the child"
line dadLine | grep -q '"shownLine":"Dad caught you!"' || fail "the catch line does not name Dad"
line faded | grep -q '"shownLine":""' || fail "the catch line stays"
line faded | grep -q '"path":"HUD/Alerts"' || fail "no faded line"
eye seenNotChased open
line skipped | grep -q '"isCleaning":false' || fail "the skip did not end the punishment"
line dog9.9 | grep -q '"ringFill":0.98[0-9]*,"ringShown":true' || line dog9.9 | grep -q '"ringFill":0.99[0-9]*,"ringShown":true' \
  || fail "the ring is not nearly full at 9.9 s: $(line dog9.9 | grep -o '"ringFill":[^,]*,"ringShown":[a-z]*')"
line notYet | grep -q '"isCleaning":false' || fail "caught before 10 s"
line dog10.1 | grep -q '"ringShown":false' || fail "the ring stays after the catch"
line dog10.1 | grep -q '"shownLine":"The dog gave you away!"' || fail "the catch line does not name the dog"
line fadeAtCatch | grep -q '"active":true,"activeSelf":true,"color":\[0.0,0.0,0.0,0.[89]' || fail "no black just after the catch: $(line fadeAtCatch)"
line fadeGone | grep -q '"active":false' || fail "the black stays: $(line fadeGone)"
line dogCaught | grep -q '"isCleaning":true' || fail "10 s in the zone did not catch"
echo "alerts drive: ok"
