#!/usr/bin/env bash
# `tiptoe --settings FILE`: a good endpoint file runs (offline, its URLs empty); a bad one
# ends with status 2 and one line naming the file and the member.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

scene="$root/tests/drive/Room.json"
"$exe" --settings "$root/ads/data/endpoints.json" --headless --scene "$scene" --seconds 1 --data-dir "$tmp/d" \
  >/dev/null 2>"$tmp/err" || fail "shipped settings: exit $?: $(cat "$tmp/err")"

check() {  # file-content expected-fragment
  printf '%s' "$1" > "$tmp/bad.json"
  err=$("$exe" --settings "$tmp/bad.json" --headless --scene "$scene" --seconds 1 --data-dir "$tmp/d" 2>&1 >/dev/null)
  rc=$?
  [ $rc -eq 2 ] || fail "exit $rc for $1"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line for $1: $err"
  printf '%s' "$err" | grep -qF "$tmp/bad.json: $2" || fail "message for $1: $err"
}
check '{"countryUrl": "ftp://x"}' "countryUrl: expected an http:// or https:// URL"
check '{"countryTimeoutMs": 0}' "countryTimeoutMs: 0 is outside 1..60000"
check '{"collectorURL": ""}' "collectorURL: unknown member"
check '{"caFile": "missing.pem"}' "caFile: no file at"
check '{' "malformed JSON"
err=$("$exe" --settings "$tmp/none.json" --headless --scene "$scene" 2>&1); [ $? -eq 2 ] || fail "missing file"
printf '%s' "$err" | grep -q "none.json: cannot be read" || fail "missing file message: $err"
"$exe" --settings 2>/dev/null; [ $? -eq 2 ] || fail "--settings without a value"
echo "settings CLI: ok"
