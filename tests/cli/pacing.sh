#!/usr/bin/env bash
# One ad script (tests/drive/ads_pacing.jsonl) at three frame paces: the fixed step (0.02 s a
# frame), ten times slower (0.2 s) and ten times faster (0.002 s), each on a copy of one store
# set up by the first launch. The query lines must be the same; only the times at which the
# controller's record entries landed may differ, since an event can only land on a frame.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v jq >/dev/null || fail "jq is missing (scripts/setup installs it)"

"$exe" --headless --scene Splash --scene-dir "$root/scenes" --data-dir "$tmp/base" \
  --drive "$root/tests/drive/first_launch.jsonl" >/dev/null 2>"$tmp/err" || fail "first launch exited $?: $(cat "$tmp/err")"

# The lines with each nested "t" dropped (the line's own game time stays).
normalise() { jq -c 'with_entries(if .key == "t" then . else .value |= walk(if type == "object" then del(.t) else . end) end)'; }
for step in 0.02 0.2 0.002; do
  rm -rf "$tmp/data"; cp -r "$tmp/base" "$tmp/data"
  "$exe" --headless --scene Splash --scene-dir "$root/scenes" --data-dir "$tmp/data" --frame-step "$step" \
    --drive "$root/tests/drive/ads_pacing.jsonl" > "$tmp/$step.raw" 2>"$tmp/err" || fail "at $step s a frame: exit $?: $(cat "$tmp/err")"
  normalise < "$tmp/$step.raw" > "$tmp/$step.out" || fail "at $step s a frame: lines that are not JSON"
done
[ "$(wc -l < "$tmp/0.02.out")" -eq 8 ] || fail "expected 8 lines: $(cat "$tmp/0.02.out")"
grep -q '"label":"watched".*"did":"complete"' "$tmp/0.02.out" || fail "the rewarded ad was not watched: $(cat "$tmp/0.02.out")"
for step in 0.2 0.002; do
  cmp -s "$tmp/0.02.out" "$tmp/$step.out" || fail "at $step s a frame the answers differ: $(diff "$tmp/0.02.out" "$tmp/$step.out" | head -c 1500)"
done

# The flag is read strictly.
for bad in 0 0.3 abc; do
  err=$("$exe" --headless --scene Splash --scene-dir "$root/scenes" --frame-step "$bad" --seconds 1 2>&1); rc=$?
  [ $rc -eq 2 ] && printf '%s' "$err" | grep -qF -- "--frame-step" || fail "--frame-step $bad: exit $rc: $err"
done
err=$("$exe" --scene Splash --scene-dir "$root/scenes" --frame-step 0.02 2>&1); rc=$?
[ $rc -eq 2 ] || fail "--frame-step without --headless: exit $rc: $err"
echo ok
