#!/usr/bin/env bash
# `tiptoe events`: a run with the ad stack records its analytics events in the data folder's
# queue, and the subcommand lists them (text and JSON); no queue and bad arguments.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No queue yet: nothing listed, nothing created.
out=$("$exe" events --data-dir "$tmp/data" 2>"$tmp/err") || fail "events without a queue exited $?"
[ -z "$out" ] || fail "listed events without a queue: $out"
grep -q "no events recorded" "$tmp/err" || fail "no-queue message: $(cat "$tmp/err")"
[ ! -e "$tmp/data/events.db" ] || fail "listing created a queue"

# The ad object of the start-up scene, reporting ad kinds to the engine's analytics.
cat > "$tmp/ads.json" <<'EOF'
{"objects": [
  {"name": "Ads", "components": [
    {"type": "AdController", "fields": {"adStatus": 1}},
    {"type": "QuarnAnalysisManager", "fields": {"adController": "Ads:AdController", "analyticsType": 0}},
    {"type": "AdsFunctions"}
  ]}
]}
EOF
"$exe" --headless --scene "$tmp/ads.json" --seconds 5 --data-dir "$tmp/data" >/dev/null 2>&1 || fail "ads run exited $?"
out=$("$exe" events --data-dir "$tmp/data") || fail "events exited $?"
echo "$out" | grep -q 'engine  *Ads_Analysis  \[.*="ad_banner"\]' || fail "banner report: $out"
echo "$out" | grep -q 'engine  *Ads_Analysis  \[.*="ad_native"\]' || fail "MREC report: $out"
json=$("$exe" events --json --data-dir "$tmp/data") || fail "events --json exited $?"
echo "$json" | head -1 | grep -q '"channel":"engine","name":"Ads_Analysis","parameters":\[{"name":' || fail "json: $json"

# A second run adds to the queue; nothing of the first is lost.
"$exe" --headless --scene "$tmp/ads.json" --seconds 5 --data-dir "$tmp/data" >/dev/null 2>&1 || fail "second run exited $?"
[ "$("$exe" events --data-dir "$tmp/data" | wc -l)" -ge 4 ] || fail "second run's events missing"

# A queue the reader may not write (a read-only file in a read-only folder) still lists:
# listing only reads.
ro=$tmp/ro; mkdir -p "$ro"; cp "$tmp/data/events.db" "$ro/"
chmod 755 "$tmp"; chmod 555 "$ro"; chmod 444 "$ro/events.db"
as_reader() { if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
out=$(as_reader "$exe" events --data-dir "$ro" 2>"$tmp/err") || fail "read-only queue exited $?: $(cat "$tmp/err")"
[ "$(printf '%s\n' "$out" | wc -l)" -ge 4 ] || fail "read-only queue listed: $out $(cat "$tmp/err")"
chmod 755 "$ro"

# A data folder whose name reads as an SQLite URI ("file:...") is still a folder: both stores
# keep their files in it, and nothing falls back to memory.
abs=$(realpath "$exe"); (cd "$tmp" && "$abs" --headless --scene "$tmp/ads.json" --seconds 1 --data-dir "file:abc" >/dev/null 2>"$tmp/err") ||
  fail "file: data dir exited $?"
grep -q "memory" "$tmp/err" && fail "a store fell back to memory: $(cat "$tmp/err")"
[ -s "$tmp/file:abc/prefs.db" ] && [ -s "$tmp/file:abc/events.db" ] || fail "no stores in file:abc: $(ls -a "$tmp")"

"$exe" events --help | grep -q -- '--data-dir' || fail "events --help"
err=$("$exe" events --bogus 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] || fail "exit $rc for a bad argument"
printf '%s' "$err" | grep -q "unknown argument '--bogus'" || fail "bad argument message: $err"
"$exe" events --data-dir >/dev/null 2>&1; [ $? -eq 2 ] || fail "--data-dir without a value"
echo "events CLI: ok"
