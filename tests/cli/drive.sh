#!/usr/bin/env bash
# tiptoe --drive: a script played against the driver's test room prints one JSON line per
# query; a script that names something missing or is malformed exits 2 with one clear line.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
room="$root/tests/drive/Room.json"
drive() { "$exe" --headless --scene "$room" --data-dir "$tmp/data" --drive "$@"; }

out=$(drive "$root/tests/drive/tour.jsonl" 2>"$tmp/err") || fail "tour exited $?: $(cat "$tmp/err")"
[ -s "$tmp/err" ] && fail "tour wrote to stderr: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 7 ] || fail "expected 7 lines: $out"
line() { printf '%s\n' "$out" | sed -n "$1p"; }
has() {  # has <line> <fragment>
  line "$1" | grep -qF -- "$2" || fail "line $1 lacks '$2': $(line "$1")"
}
has 1 '{"q":"object","t":0.0,"label":"start","path":"Player","active":true,'
has 1 '"position":[0.0,0.81,-2.0]'
has 1 '"FirstPersonController":{"enabled":true,"fields":{"boosted":false,"cameraPivot":"Player/Camera",'
# The walk ends within 0.2 m of (2, 2) on the floor.
pos=$(line 2 | sed -n 's/.*"position":\[\([^]]*\)\].*/\1/p')
awk -v p="$pos" 'BEGIN { split(p, v, ","); d = sqrt((v[1]-2)^2 + (v[3]-2)^2); exit !(d <= 0.2 && v[2] > 0.79 && v[2] < 0.82) }' ||
  fail "walk ended at [$pos]"
has 3 '"label":"aimed","path":"Player/Camera"'
has 4 '{"q":"widget",'
has 4 '"displayText":"Clicked"'  # the button's click, not the inactive one's
has 5 '"label":"paused","path":"Canvas/Panel/Hidden","acceptsInput":false,"active":false,'
t4=$(line 4 | sed -n 's/.*"t":\([0-9.]*\),.*/\1/p'); t5=$(line 5 | sed -n 's/.*"t":\([0-9.]*\),.*/\1/p')
[ "$t4" = "$t5" ] || fail "game time moved at time scale 0: $t4 -> $t5"
has 6 '"exists":false,"name":"TaskNumber_","type":"int","value":0'
has 7 '{"q":"log",'

# One line on stderr naming the step, and the status for each kind of failure.
expect_fail() {  # expect_fail <status> <fragment> <script text> [extra args]
  local want=$1 frag=$2; printf '%s\n' "$3" > "$tmp/s.jsonl"; shift 3
  local err; err=$(drive "$tmp/s.jsonl" "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -eq "$want" ] || fail "exit $rc (want $want) for '$frag': $err"
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "more than one line: $err"
  printf '%s' "$err" | grep -qF -- "$frag" || fail "expected '$frag', got: $err"
}
expect_fail 2 "s.jsonl: step 2 (tap, line 2): no object 'Canvas/Panel/Nope'" \
  "$(printf '%s\n%s' '{"query": "log"}' '{"tap": "Canvas/Panel/Nope"}')"
expect_fail 2 "step 1 (query widget, line 1): 'Wall' has no widget" '{"query": "widget", "path": "Wall"}'
expect_fail 2 "step 1 (query attic, line 1): unknown query \"attic\"" '{"query": "attic"}'
expect_fail 2 "step 1 (line 1): unknown step kind \"jump\"" '{"jump": 1}'
expect_fail 2 "s.jsonl: line 2, column 9: malformed JSON" "$(printf '%s\n%s' '{"wait": 0}' '{"wait": ')"
expect_fail 2 "s.jsonl: line 2, column 1: malformed JSON" '[{"wait": 0},'
expect_fail 1 "step 1 (walk, line 1): did not reach point 1 of 1" '{"walk": [0, 0, 6], "timeout": 3}'
expect_fail 2 "step 1 (wait, line 1): \"wait\" expects game seconds" '{"wait": "soon"}'

# Without --headless the script plays in the window at real speed, with the same answers.
out=$(SDL_VIDEODRIVER=offscreen "$exe" --scene "$room" --data-dir "$tmp/data" --no-vsync --drive "$root/tests/drive/tour.jsonl" 2>"$tmp/err") ||
  fail "windowed tour exited $?: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 7 ] || fail "windowed tour: expected 7 lines: $out"
has 4 '"displayText":"Clicked"'
printf '%s\n' '{"tap": "Canvas/Panel/Nope"}' > "$tmp/w.jsonl"
err=$(SDL_VIDEODRIVER=offscreen "$exe" --scene "$room" --data-dir "$tmp/data" --drive "$tmp/w.jsonl" 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] && printf '%s' "$err" | grep -qF "w.jsonl: step 1 (tap, line 1): no object" || fail "windowed failure: $rc $err"

err=$("$exe" --headless --scene "$room" --drive "$tmp/none.json" 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] && printf '%s' "$err" | grep -qF "none.json: cannot open the script" || fail "missing script: $rc $err"
err=$("$exe" --headless --scene "$room" --drive 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] && printf '%s' "$err" | grep -qF -- "--drive needs a value" || fail "--drive without a value: $rc $err"
echo "drive CLI: ok"
