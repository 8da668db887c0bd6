#!/usr/bin/env bash
# The headless autoplay plays the level to its escape for 20 seeds in a row in each game mode
# (--mode: the free mode, Night, where a noise must bring a parent to look, and Hurry, whose
# clock must not run out; the seeds vary the photo frame's code, the parent's start on its
# patrol and the bot's own choices): each run
# exits 0, prints one line per finished task in order and a summary that says it escaped;
# in a level with a parent or a dog each run is caught once, mops every spot and goes on.
# Its log holds no warning or error but the game's own fixed texts. It counts frames, never
# wall time, so a slow machine plays the same runs. Then the flag's errors.
set -u
exe=$1; root=$2
# The house (AUTOPLAY_LEVEL names another level: a name is looked up in scenes/, anything
# with a slash is a path, such as the test level's tests/scenes/TestLevel.json).
level=${AUTOPLAY_LEVEL:-GamePlay}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; printf '%s\n' "$out"; exit 1; }

# The game's own fixed texts: a scene reference left empty on purpose, the ads package's MREC
# line (the house's timed ad break shows one), and the country lookup of the shipped offline
# endpoints.
allowed='^(warning: (\$\$Tag: Showing MRec |ButtonFunc: Button reference is null!|Buttons are empty\.\.\.|ToggleFunc: Toggle reference is null!|SliderFunc: Slider reference is null!|InputField_Func: InputField reference is null!)|error: (Game Manager not found\.\.\.|Error fetching country: no URL configured))$'
case $level in */*) scene=$level ;; *) scene="$root/scenes/$level.json" ;; esac
adversaries=0
grep -Eq '"type": *"(Parent|Dog)"' "$scene" && adversaries=1
tasks=$(grep -Ec '"type": *"Task"' "$scene")
ears=0
grep -Eq '"type": *"Hearing"' "$scene" && ears=1

for mode in ${AUTOPLAY_MODES:-0 1 2}; do
for seed in $(seq 1 20); do
  run="mode $mode seed $seed"
  out=$("$exe" --headless --autoplay --scene "$level" --scene-dir "$root/scenes" --data-dir "$tmp/$mode-$seed" \
    --seed "$seed" --mode "$mode" 2>&1)
  status=$?
  [ $status -eq 0 ] || fail "$run: exit $status"
  summary=$(printf '%s\n' "$out" | tail -n 1)
  printf '%s\n' "$summary" | grep -q '"escaped":true' || fail "$run: did not escape"
  printf '%s\n' "$summary" | grep -q "\"seed\":$seed" || fail "$run: the summary names another seed"
  # One line per task, in order, each with its game time.
  got=$(printf '%s\n' "$out" | grep -Eo '^\{"task":[0-9]+,"t":[0-9.]+\}$' | grep -Eo '"task":[0-9]+' | tr -dc '0-9\n' | tr '\n' ' ')
  want=$(seq 0 $((tasks - 1)) | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$run: task lines '$got', want '$want'"
  if [ $adversaries -eq 1 ]; then
    printf '%s\n' "$summary" | grep -Eq '"catches":[1-9]' || fail "$run: never caught"
    printf '%s\n' "$summary" | grep -Eq '"spotsCleaned":[1-9]' || fail "$run: no spot mopped"
  fi
  # Night: a noise the bot made brought a parent to look ("heard" in the summary).
  if [ "$mode" = 1 ] && [ $ears -eq 1 ]; then
    printf '%s\n' "$summary" | grep -Eq '"heard":[1-9]' || fail "$run: no parent came to look for a noise"
  fi
  problems=$(printf '%s\n' "$summary" | sed -n 's/.*"problems":\[\(.*\)\]}$/\1/p' | sed 's/","/"\n"/g' | sed 's/^"//; s/"$//' |
    grep -v '^$' | grep -Ev "$allowed")
  [ -z "$problems" ] || fail "$run: the log holds $problems"
done
done

# A level without ad objects of its own (the test level) is reached through the start-up scene.
out=$("$exe" --headless --autoplay --scene "$root/tests/scenes/TestLevel.json" --scene-dir "$root/scenes" \
  --data-dir "$tmp/test-level" --seed 1 2>&1) || fail "the test level: exit $?"
printf '%s\n' "$out" | tail -n 1 | grep -q '"escaped":true' || fail "the test level: did not escape"

# The rules level has nothing to act on for its first task: the game-time limit (counted in
# frames) passes, exit 1 with the task it was stuck on.
out=$("$exe" --headless --autoplay --scene Rules --scene-dir "$root/scenes" --data-dir "$tmp/rules" --seed 1 2>&1)
status=$?
[ $status -eq 1 ] || fail "the rules level: exit $status, want 1"
printf '%s\n' "$out" | tail -n 1 | grep -q '"escaped":false,"stuck":0,"t":900.0,"frames":45000' || fail "the rules level: no stuck line"

# The flag: only headless, and on its own.
out=$("$exe" --autoplay --scene-dir "$root/scenes" --data-dir "$tmp" 2>&1); status=$?
[ $status -eq 2 ] || fail "--autoplay without --headless: exit $status"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] && printf '%s\n' "$out" | grep -q -- '--autoplay needs --headless' ||
  fail "--autoplay without --headless: want one line"
out=$("$exe" --headless --autoplay --seconds 5 --data-dir "$tmp" 2>&1); status=$?
[ $status -eq 2 ] || fail "--autoplay with --seconds: exit $status"
out=$("$exe" --headless --autoplay --seed x --data-dir "$tmp" 2>&1); status=$?
[ $status -eq 2 ] && printf '%s\n' "$out" | grep -q "seed expects" || fail "--autoplay with a bad seed: exit $status"
for bad in 3 -1 x 1.0 ""; do
  out=$("$exe" --headless --autoplay --mode "$bad" --data-dir "$tmp" 2>&1); status=$?
  [ $status -eq 2 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] &&
    printf '%s\n' "$out" | grep -q -- "--mode expects a game mode: 0 (free), 1 (Night) or 2 (Hurry), got '$bad'" ||
    fail "--mode '$bad': exit $status, want 2 and one line"
done
echo "ok: $level escaped for 20 seeds in modes ${AUTOPLAY_MODES:-0 1 2}"
