#!/usr/bin/env bash
# The data folder's two files as a player's device may leave them: an event whose text is not
# UTF-8, a queue or a store a newer game wrote, and a folder the game may read but not write.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cat > "$tmp/ads.json" <<'JSON'
{"objects": [
  {"name": "Ads", "components": [
    {"type": "AdController", "fields": {"adStatus": 1}},
    {"type": "QuarnAnalysisManager", "fields": {"adController": "Ads:AdController", "analyticsType": 0}},
    {"type": "AdsFunctions"}
  ]}
]}
JSON
run() { "$exe" --headless --scene "$tmp/ads.json" --seconds 2 --data-dir "$1" >"$tmp/out" 2>"$tmp/err"; }

# An event whose stored name is not UTF-8 lists, as text and as JSON, and the next run starts.
run "$tmp/bad" || fail "first run exited $?"
sqlite3 "$tmp/bad/events.db" "UPDATE events SET name = CAST(X'4164FF' AS TEXT) WHERE id = 1" || fail "damage"
json=$("$exe" events --json --data-dir "$tmp/bad" 2>"$tmp/err") || fail "events --json exited $?: $(cat "$tmp/err")"
printf '%s\n' "$json" | head -1 | jq -e '.name == "Ad\ufffd"' >/dev/null || fail "damaged name: $(printf '%s\n' "$json" | head -1)"
"$exe" events --data-dir "$tmp/bad" >/dev/null 2>"$tmp/err" || fail "events exited $?: $(cat "$tmp/err")"
grep -q "rejected 0" <("$exe" events --data-dir "$tmp/bad") || fail "no rejected count"
run "$tmp/bad" || fail "a run after the damage exited $?: $(cat "$tmp/err")"

# Files a newer game wrote: one line each, and neither file is touched.
run "$tmp/newer" || fail "run exited $?"
sqlite3 "$tmp/newer/events.db" "PRAGMA user_version = 7" || fail "stamp events"
sqlite3 "$tmp/newer/prefs.db" "PRAGMA user_version = 99" || fail "stamp prefs"
rm -f "$tmp/newer/"*-wal "$tmp/newer/"*-shm
sums=$(cd "$tmp/newer" && sha256sum *)
run "$tmp/newer" || fail "run on newer files exited $?: $(cat "$tmp/err")"
[ "$(grep -c "newer version of the game" "$tmp/err")" -eq 2 ] || fail "newer files: $(cat "$tmp/err")"
[ "$(cd "$tmp/newer" && sha256sum *)" = "$sums" ] || fail "a newer file was written: $(ls -l "$tmp/newer")"

# A data folder the game may only read: the second launch sees what the first stored (no
# privacy panel again) and says that this run's changes stay in memory.
drive() {  # drive NAME: plays tests/drive/NAME.jsonl from the splash on $tmp/ro
  "$@" --headless --scene Splash --drive "$root/tests/drive/$name.jsonl" --scene-dir "$root/scenes" \
    --data-dir "$tmp/ro" 2>"$tmp/err" >"$tmp/$name.out" || fail "$name exited $?: $(cat "$tmp/err")"
}
name=first_launch drive "$exe"
chmod 755 "$tmp"; chmod -R a-w "$tmp/ro"; chmod 555 "$tmp/ro"
as_reader() { if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
name=second_launch drive as_reader "$exe"
grep -q "prefs.db.*using its stored values" "$tmp/err" || fail "read-only warning: $(cat "$tmp/err")"
grep '"label":"privacy"' "$tmp/second_launch.out" | grep -qF '"active":false' ||
  fail "the read-only store was not used: $(grep '"label":"privacy"' "$tmp/second_launch.out")"
grep '"label":"firstPlay"' "$tmp/second_launch.out" | grep -qF '"value":5' || fail "firstPlay: $(cat "$tmp/second_launch.out")"
[ -n "${KEEP:-}" ] && cat "$tmp/err" "$tmp/second_launch.out" >&2
echo "data folder CLI: ok"
