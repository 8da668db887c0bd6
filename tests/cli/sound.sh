#!/usr/bin/env bash
# The game's sound as a player hears it, through the real mixer by the game clock
# (--record-audio): a first launch from the splash through the menu into the house, home to the
# menu and into the house again, with music on. The splash is silent; from the moment the menu
# opens (10 s) no second falls below -40 dBFS, the music sits about -20 dBFS, exactly one
# music track sounds in every second, and every second the child walks has its footsteps.
# Then, on the same store, the menu's settings switch the music off: the house's first minute
# has the child's steps, at their cadence, wherever it walks; and with sound off too, the house
# is silent.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
rec=
fail() { echo "FAIL: $*"; echo "$rec" | cut -c1-2000; exit 1; }
. "$root/tests/cli/lib/expect_bad.sh"
expect_bad "--record-audio records a headless run" --record-audio "$tmp/a.wav" --scene GamePlay
expect_bad "--record-audio: cannot write '$tmp/none/a.wav'" --headless --scene GamePlay --scene-dir "$root/scenes" \
  --data-dir "$tmp/data" --seconds 1 --record-audio "$tmp/none/a.wav"
out=$("$exe" --headless --scene Splash --scene-dir "$root/scenes" --data-dir "$tmp/data" \
  --drive "$root/tests/drive/music_loads.jsonl" --record-audio "$tmp/run.wav" 2>&1) || { rec=$out; fail "exit $?"; }
rec=$(printf '%s\n' "$out" | grep '^{"audio"')
[ -n "$rec" ] || { rec=$out; fail "no recording line"; }
printf '%s\n' "$out" | grep -q '"label":"houseAgain"' || fail "the script did not reach the house again"
q() { printf '%s\n' "$rec" | jq -r "$1"; }
[ "$(q .written)" = true ] || fail "the WAV was not written"
[ "$(q .seconds)" -ge 45 ] || fail "too short a recording: $(q .seconds) s"
[ "$(stat -c %s "$tmp/run.wav")" -gt $((45 * 48000 * 4)) ] || fail "the WAV holds less than the run"
[ "$(q '[.rmsDb[0:10][] | select(. > -100)] | length')" -eq 0 ] || fail "the splash is not silent"
[ "$(q '[.rmsDb[10:][] | select(. < -40)] | length')" -eq 0 ] || fail "a second below -40 dBFS after the menu opened"
[ "$(q '[.rmsDb[10:][] | select(. > -30 and . < -12)] | length')" -eq "$(q '.rmsDb[10:] | length')" ] \
  || fail "the music is not about -20 dBFS"
[ "$(q '[.musicVoices[] | select(. > 1)] | length')" -eq 0 ] || fail "two music tracks at once"
[ "$(q '[.musicVoices[10:][] | select(. != 1)] | length')" -eq 0 ] || fail "a second without its music track"
[ "$(q '[.childSteps[]] | add')" -ge 10 ] || fail "the child's walk made no steps"
walkedSilent=$(q '[.childMetres, .childSteps] | transpose | map(select(.[0] > 1.0 and .[1] == 0)) | length')
[ "$walkedSilent" -eq 0 ] || fail "$walkedSilent seconds of walking without a step"
# A switch flipped in the menu's settings, on the store of the run above.
toggle() {
  printf '%s\n' '{"frames": 2}' '{"tap": "Menu/MainPage/SettingsBtn"}' "{\"tap\": \"Menu/Settings/Card/$1\"}" \
    '{"tap": "Menu/Settings/Card/DoneBtn"}' "{\"query\": \"key\", \"name\": \"$2\"}" > "$tmp/toggle.jsonl"
  "$exe" --headless --scene MainMenu --scene-dir "$root/scenes" --data-dir "$tmp/data" --drive "$tmp/toggle.jsonl" 2>&1 \
    | grep -q '"value":0' || { rec=; fail "the menu did not switch $2 off"; }
}
house() {
  rec=$("$exe" --headless --scene GamePlay --scene-dir "$root/scenes" --data-dir "$tmp/data" \
    --drive "$root/tests/drive/house_intro.jsonl" --record-audio "$tmp/house.wav" 2>&1 | grep '^{"audio"')
  [ -n "$rec" ] || fail "no recording of the house"
}
toggle Music Music_
house
[ "$(q '[.musicVoices[] | select(. > 0)] | length')" -eq 0 ] || fail "music with the music off"
steps=$(q '[.childSteps[]] | add'); metres=$(q '[.childMetres[]] | add')
[ "$steps" -ge 8 ] || fail "music off, sound on: only $steps steps over $metres m"
# One step each 1.1 m: the cadence follows the walk (the first comes after half a stride).
awk -v s="$steps" -v m="$metres" 'BEGIN { e = m / 1.1; exit !(s >= e - 2 && s <= e + 1) }' \
  || fail "$steps steps over $metres m is not one each 1.1 m"
[ "$(q '[.childMetres, .childSteps, .rmsDb] | transpose | map(select(.[0] > 1 and (.[1] == 0 or .[2] < -60))) | length')" -eq 0 ] \
  || fail "a second of walking without a step heard"
toggle Sound Sound_
house
[ "$(q '[.rmsDb[] | select(. > -120)] | length')" -eq 0 ] || fail "music and sound off, yet the house sounds"
echo "sound: ok ($steps steps over $metres m with the music off)"
