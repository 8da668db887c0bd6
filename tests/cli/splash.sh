#!/usr/bin/env bash
# A plain headless run from the splash: the ad stack comes up there, the start-up
# app-open ad shows, the main menu and then GamePlay follow, and `tiptoe events` lists what the stack reported.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --scene Splash --seconds 20 --scene-dir "$root/scenes" --data-dir "$tmp/data" 2>"$tmp/err") ||
  fail "start run exited $?: $(cat "$tmp/err")"
echo "$out" | grep -q '"scene":"GamePlay"' || fail "did not hand over to GamePlay: $out"
echo "$out" | grep -q '"objective":"Sneak into the kitchen"' || fail "GamePlay not running: $out"
events=$("$exe" events --data-dir "$tmp/data") || fail "events exited $?"
for kind in ad_banner ad_native ad_app_open_max; do
  echo "$events" | grep -q "Ads_Analysis  \[.*=\"$kind\"\]" || fail "no $kind report: $events"
done
echo "start CLI: ok"
