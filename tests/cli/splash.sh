#!/usr/bin/env bash
# A plain headless run from the splash: the ad stack comes up there, the start-up
# app-open ad shows, the first launch plays through the menu into GamePlay, and `tiptoe events`
# lists the revenue the stack reported.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --scene Splash --drive "$root/tests/drive/first_launch.jsonl" --scene-dir "$root/scenes" \
  --data-dir "$tmp/data" 2>"$tmp/err") || fail "first launch exited $?: $(cat "$tmp/err")"
echo "$out" | grep '"label":"house"' | grep -q '"objective":"Dad is watching TV' || fail "GamePlay not running: $out"
events=$("$exe" events --data-dir "$tmp/data") || fail "events exited $?"
# The shipped stack reports revenue: one "ad_impression" per paid impression, no ad-kind reports.
for format in app_open mrec; do
  echo "$events" | grep -q "ad_impression  \[.*ad_format=\"$format\".*currency=\"USD\"\]" || fail "no $format revenue: $events"
done
echo "$events" | grep -q "Ads_Analysis" && fail "ad-kind reports queued: $events"
echo "splash CLI: ok"
