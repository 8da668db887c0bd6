#!/usr/bin/env bash
# The front end played from the splash on one store, as a player would across launches: the
# first launch, a second launch, a rewarded mode declined and then watched, and settings
# changed and read back after a restart, the language among them.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
drive() {  # drive NAME SCENE: plays tests/drive/NAME.jsonl on the shared store
  "$exe" --headless --scene "$2" --drive "$root/tests/drive/$1.jsonl" --scene-dir "$root/scenes" \
    --data-dir "$tmp/data" 2>"$tmp/err" > "$tmp/$1.out" || fail "$1 exited $?: $(cat "$tmp/err")"
}
line() { grep "\"label\":\"$2\"" "$tmp/$1.out" || fail "$1: no line '$2'"; }
has() { line "$1" "$2" | grep -qF "$3" || fail "$1: '$2' lacks $3: $(line "$1" "$2")"; }

drive first_launch Splash
has first_launch privacy '"active":true'
has first_launch firstPlayArmed '"value":5'
has first_launch avatarPicker '"active":true'
has first_launch profileEditor '"active":true'
has first_launch nameField '"inputText":"Adam"'
has first_launch storedName '"value":"Mia"'
has first_launch name '"displayText":"Mia"'
has first_launch house '"objective":"Dad is watching TV'

drive second_launch Splash
has second_launch privacy '"active":false'
has second_launch avatarPicker '"active":false'
has second_launch firstPlay '"value":5'
has second_launch house '"objective":"Dad is watching TV'

drive rewarded_mode Splash
has rewarded_mode modeStored '"value":1'
has rewarded_mode declined '"did":"decline'
has rewarded_mode stillChoosing '"active":true'
has rewarded_mode noLoading '"active":false'
has rewarded_mode watched '"did":"complete'
has rewarded_mode loading '"active":true'
has rewarded_mode house '"objective":"Dad is watching TV'

drive settings_change MainMenu
has settings_change music '"value":0'
drive settings_check MainMenu
has settings_check music '"isOn":false'
has settings_check sound '"isOn":true'
has settings_check captions '"isOn":true'
has settings_check invertY '"isOn":true'
has settings_check leftHanded '"isOn":true'
has settings_check fps30 '"isOn":true'
has settings_check fps60 '"isOn":false'
has settings_check frameCap '"value":30'
want=$(line settings_change lookX | sed -n 's/.*"value":\([0-9.]*\).*/\1/p')
[ -n "$want" ] && [ "$want" != "1.0" ] || fail "the tap did not move the sensitivity: $(line settings_change lookX)"
has settings_check lookX "\"value\":$want"
has settings_check stick '"anchorMin":[1.0,0.0]'

drive language_change MainMenu
has language_change before '"displayText":"English"'
has language_change after '"displayText":"Deutsch"'
has language_change title '"displayText":"Einstellungen","text":"Settings"'
has language_change stored '"value":"de"'
drive language_check MainMenu
has language_check play '"displayText":"Spielen","interactable":true,"text":"Play"'
echo "frontend CLI: ok"
