#!/usr/bin/env bash
# A plain headless run from the splash: the ad stack comes up there, the start-up
# app-open ad shows, the first launch plays through the menu into GamePlay, and `tiptoe events`
# lists what the stack reported.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --scene Splash --drive "$root/tests/drive/first_launch.jsonl" --scene-dir "$root/scenes" \
  --data-dir "$tmp/data" 2>"$tmp/err") || fail "first launch exited $?: $(cat "$tmp/err")"
echo "$out" | grep '"label":"house"' | grep -q '"objective":"Dad is watching TV' || fail "GamePlay not running: $out"
events=$("$exe" events --data-dir "$tmp/data") || fail "events exited $?"
for kind in ad_banner ad_native ad_app_open_max; do
  echo "$events" | grep -q "Ads_Analysis  \[.*=\"$kind\"\]" || fail "no $kind report: $events"
done
echo "splash CLI: ok"
