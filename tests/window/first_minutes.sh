#!/usr/bin/env bash
# A new player's first minutes in a real window, with real X input: tiptoe runs in an Xvfb
# display and xdotool moves the mouse, clicks and types. The notification dialog, a click on
# the splash's bare background, privacy, the avatar picker, a typed name saved with Return,
# the menu, the house (a click takes the mouse for look), pause and resume, the ad break's OK
# and the rate-us popup. The game's input trace (TIPTOE_INPUT_TRACE) says what each click
# landed on; every click must land where it was aimed, first time or within its retries.
#
# tests/window/first_minutes.sh [TIPTOE [ROOT]]; exit 0 when every step passed, 1 when one
# failed (the trace and a screenshot are kept in the folder it names), 77 when Xvfb cannot
# start here.
set -u
root=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
exe=${1:-$root/build/debug/app/tiptoe}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "window: no Xvfb or xdotool"; exit 77; }
tmp=$(mktemp -d)
trace=$tmp/trace
game=
xvfb=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  import -window root -display "$DISPLAY" "$tmp/failed.png" 2>/dev/null
  echo "  trace and screenshot kept in $tmp"
  trap - EXIT
  cleanup
  exit 1
}

# A display of our own: the first number from 140 with no server on it.
n=140
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
[ -e /tmp/.X11-unix/X$n ] || { echo "window: Xvfb did not start"; exit 77; }

# Where the controls are: the same first launch played headless on the window's screen.
"$exe" --headless --size 1280x720 --density 1 --scene Splash --scene-dir "$root/scenes" --data-dir "$tmp/layout" \
  --drive "$root/tests/window/layout.jsonl" >"$tmp/layout.out" 2>"$tmp/layout.err" || fail "layout run: $(cat "$tmp/layout.err")"
# centre LABEL -> "X Y" in X's coordinates (top-left origin); the rects are from the lower left.
centre() {
  local r
  r=$(grep "\"label\":\"$1\"" "$tmp/layout.out" | sed -n 's/.*"screenRect":\[\([^]]*\)\].*/\1/p')
  [ -n "$r" ] || fail "no rect for $1"
  echo "$r" | awk -F, '{ printf "%d %d\n", $1 + $3 / 2, 720 - ($2 + $4 / 2) }'
}

seen() { grep -cxF "$1" "$trace" 2>/dev/null || true; }
# wait_for LINE SECONDS: the trace gets LINE (once more than it had when asked).
wait_for() {
  local before end
  before=${3:-$(seen "$1")}
  end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    [ "$(seen "$1")" -gt "$before" ] && return 0
    kill -0 "$game" 2>/dev/null || fail "the game stopped while waiting for '$1'"
    sleep 0.2
  done
  fail "no '$1' within $2 s"
}
# click_on X Y LINE [TRIES]: clicks at X,Y until the trace says LINE (a click that lands on
# nothing yet, while a panel is still coming up, is tried again a moment later).
click_on() {
  local before i
  before=$(seen "$3")
  for i in $(seq "${4:-20}"); do
    xdotool mousemove "$1" "$2" click 1
    sleep 0.6
    [ "$(seen "$3")" -gt "$before" ] && return 0
  done
  fail "clicks at $1,$2 never gave '$3'"
}
no_line() { [ "$(seen "$1")" -eq "${2:-0}" ] || fail "unexpected '$1'"; }

: >"$trace"
# X11 by name: the suite around this script exports the offscreen driver for its headless runs.
TIPTOE_INPUT_TRACE=$trace SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$exe" --scene-dir "$root/scenes" --data-dir "$tmp/data" \
  --size 1280x720 >"$tmp/game.out" 2>"$tmp/game.err" &
game=$!

# The notification permission over the splash: "Don't allow".
wait_for "panel AdOverlay/Canvas/Dialog" 60 0
click_on 707 420 "click AdOverlay/Canvas/Dialog/Box/Button"
# Coming back from the system dialog may show an app-open ad; its close, or its end.
sleep 1
if [ "$(tail -n 1 "$trace")" = "panel AdOverlay/Canvas/Fullscreen" ]; then
  click_on 1236 44 "panel none" 5
fi
# The lost click: a click on the splash's bare background used to take the mouse for look,
# and from then on no click reached a panel.
xdotool mousemove 1100 500 click 1
sleep 0.5
no_line "capture on"

read -r x y < <(centre agree)
click_on "$x" "$y" "click Menu/Privacy/Card/AgreeBtn" 40
read -r x y < <(centre avatarDone)
click_on "$x" "$y" "click Menu/AvatarPicker/Card/DoneBtn"
read -r x y < <(centre nameField)
click_on "$x" "$y" "focus Menu/ProfileEditor/Card/Field"
before=$(seen "focus none")
xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 "Mia"
xdotool key Return
wait_for "focus none" 5 "$before"
read -r x y < <(centre play)
click_on "$x" "$y" "click Menu/MainPage/PlayBtn"
read -r x y < <(centre mode0)
click_on "$x" "$y" "click Menu/ModeSelection/Mode0"

# The house: a click in the 3D view takes the mouse; looking moves it relatively.
sleep 4
click_on 900 250 "capture on" 30
xdotool mousemove_relative -- 40 0
sleep 0.3
# Escape frees the mouse and pauses; Resume takes the click; the game waits for the next
# click in the view to take the mouse again.
before=$(seen "capture off")
paused=$(seen "panel HUD/PausePanel")
xdotool key Escape
wait_for "panel HUD/PausePanel" 5 "$paused"
wait_for "capture off" 5 "$before"
read -r x y < <(centre resume)
resumed=$(seen "panel none")
click_on "$x" "$y" "click HUD/PausePanel/Resume"
wait_for "panel none" 5 "$resumed"
before=$(seen "capture on")
sleep 0.5
[ "$(seen "capture on")" -eq "$before" ] || fail "the mouse was taken back without a click"
click_on 900 250 "capture on" 10

# The timed ad break, a minute of game time into play (game time runs slower than real time
# where frames are slow, hence the long waits): it takes the mouse; its OK starts the ad.
wait_for "panel AdBreaks/Panel" 180
read -r x y < <(centre adBreakOk)
done=$(seen "panel none")
click_on "$x" "$y" "click AdBreaks/Panel/OK"
wait_for "panel none" 30 "$done"

# The rate-us popup: two stars, then the thank-you panel's close.
wait_for "panel RateUsPopup/BG" 180
read -r x y < <(centre star2)
click_on "$x" "$y" "click RateUsPopup/BG/Panel/Star2"
read -r x y < <(centre thanksClose)
done=$(seen "panel none")
click_on "$x" "$y" "click RateUsPopup/BG/ThankYou/Close"
wait_for "panel none" 5 "$done"

# Pause once more, then stop the game; the typed name was saved.
paused=$(seen "panel HUD/PausePanel")
xdotool key Escape
wait_for "panel HUD/PausePanel" 5 "$paused"
kill "$game"
wait "$game" 2>/dev/null
game=
cat >"$tmp/name.jsonl" <<'EOF'
{"query": "key", "name": "PlayerName", "type": "string", "label": "name"}
EOF
"$exe" --headless --scene MainMenu --scene-dir "$root/scenes" --data-dir "$tmp/data" --drive "$tmp/name.jsonl" \
  2>/dev/null | grep -qF '"value":"Mia"' || fail "the typed name was not saved"
rm -rf "$tmp"
echo "window first minutes: ok"
