#!/usr/bin/env bash
# The first five minutes that scripts/record-sound records (tests/drive/first_five_minutes.jsonl)
# still play as written, on the phone held sideways it is written for: every step runs, the
# exhaust finishes the first task, the dog and then the father each catch the child, all four
# timed ad breaks come up, and the music and the child's steps are there as docs/sound.md says.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$exe" --headless --scene Splash --scene-dir "$root/scenes" --size 2340x1080 --data-dir "$tmp/data" \
  --drive "$root/tests/drive/first_five_minutes.jsonl" --record-audio "$tmp/run.wav" >"$tmp/out" 2>"$tmp/err" \
  || fail "exit $?: $(cat "$tmp/err")"
line() { grep "\"label\":\"$1\"" "$tmp/out" || fail "no answer labelled $1"; }
[ "$(line exhaust | jq .task)" = 1 ] || fail "the exhaust did not finish the first task"
for catch in dogCaught dadCaught; do
  [ "$(line $catch | jq .components.GameManager.fields.isCleaning)" = true ] || fail "$catch: the child is not cleaning"
done
[ "$(line dadCaught | jq .components.GameManager.fields.isAlert)" = true ] || fail "the father was not the one alerted"
for n in 1 2 3 4; do
  [ "$(line adBreak$n | jq .active)" = true ] || fail "ad break $n did not come up"
done
rec=$(grep '^{"audio"' "$tmp/out") || fail "no recording line"
q() { printf '%s\n' "$rec" | jq -r "$1"; }
[ "$(q '.seconds')" -ge 290 ] || fail "only $(q .seconds) s recorded"
[ "$(q '[.musicVoices[10:][] | select(. != 1)] | length')" -eq 0 ] || fail "a second after the menu without its music track"
[ "$(q '[.childMetres, .childSteps] | transpose | map(select(.[0] > 1.0 and .[1] == 0)) | length')" -eq 0 ] \
  || fail "a second of walking without a step"
echo "first five minutes: ok ($(q .seconds) s, both catches, four ad breaks)"
