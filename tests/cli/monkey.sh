#!/usr/bin/env bash
# The monkey (--headless --monkey): a run is a function of its seed, so a failing seed replays;
# a broken invariant ends the run with exit status 1 and a line naming the seed; bad flags are
# refused with one line.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
monkey() { "$exe" --headless --monkey --scene-dir "$root/scenes" "$@" 2>"$tmp/err"; }

a=$(monkey --scene Rules --seed 5 --seconds 60 --data-dir "$tmp/a") || fail "clean run exited $?: $(cat "$tmp/err")"
b=$(monkey --scene Rules --seed 5 --seconds 60 --data-dir "$tmp/b") || fail "second run exited $?"
c=$(monkey --scene Rules --seed 6 --seconds 60 --data-dir "$tmp/c") || fail "third run exited $?"
same() { [ "$(jq -cS 'del(.rssMB)' <<<"$1")" = "$(jq -cS 'del(.rssMB)' <<<"$2")" ]; }
same "$a" "$b" || fail "seed 5 twice differs: $a / $b"
same "$a" "$c" && fail "seeds 5 and 6 played the same: $a"
[ "$(jq '.seed' <<<"$a")" = 5 ] || fail "summary without its seed: $a"
[ "$(jq '.monkey | .buttonTaps + .keys + .walks + .seeks + .looks' <<<"$a")" -gt 20 ] || fail "the monkey hardly played: $a"

# A pause button whose panel is missing freezes the game with nothing on screen to undo it.
cat >"$tmp/frozen.json" <<'SCENE'
{"objects": [
  {"name": "HUD", "components": [{"type": "UI_Manager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "HUD:UI_Manager", "method": "PauseFunc"}]}}]}]}
]}
SCENE
monkey --scene "$tmp/frozen.json" --seed 7 --seconds 60 --data-dir "$tmp/f" >/dev/null; rc=$?
[ $rc -eq 1 ] || fail "frozen scene: exit $rc"
grep -q "^tiptoe: monkey seed 7 failed at frame [0-9]* .*the time scale has been 0 for 250 frames with no panel or ad open" \
  "$tmp/err" || fail "frozen scene: $(cat "$tmp/err")"

. "$(dirname "$0")/lib/expect_bad.sh"
expect_bad "--monkey runs headless only" --monkey --scene Rules
expect_bad "--monkey runs headless only" --headless --monkey --screenshot "$tmp/x.png" --scene Rules
expect_bad "--monkey, --drive and --autoplay are three ways to play" --headless --monkey --drive "$root/tests/drive/catch.jsonl"
expect_bad "--monkey, --drive and --autoplay are three ways to play" --headless --monkey --autoplay
expect_bad "--seed expects a whole number" --headless --monkey --seed -3
echo ok
