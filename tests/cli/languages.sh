#!/usr/bin/env bash
# --lang: the autoplay plays the house the same in Russian as in English (the same task lines
# and the same summary: only what is drawn changes); a code with no catalogue, or an empty
# one, is one clear error.
set -u
exe=$1; root=$2
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$root/tests/cli/lib/expect_bad.sh"

for seed in 1 2 3; do
  en=$("$exe" --headless --autoplay --scene-dir "$root/scenes" --data-dir "$tmp/en$seed" --seed $seed 2>&1) ||
    fail "seed $seed in English: exit $?: $en"
  ru=$("$exe" --headless --autoplay --scene-dir "$root/scenes" --data-dir "$tmp/ru$seed" --seed $seed --lang ru 2>&1) ||
    fail "seed $seed in Russian: exit $?: $ru"
  printf '%s\n' "$ru" | tail -n 1 | grep -q '"escaped":true' || fail "seed $seed in Russian: did not escape: $ru"
  [ "$en" = "$ru" ] || fail "seed $seed: Russian played another game: $(diff <(printf '%s\n' "$en") <(printf '%s\n' "$ru"))"
done

expect_bad 'language "xx" has no catalogue (the languages: en, de, es, fr, ja, pt_BR, ru, tr)' \
  --headless --scene MainMenu --seconds 0 --scene-dir "$root/scenes" --data-dir "$tmp/bad" --lang xx
expect_bad '--lang needs a value, not an empty one' --headless --scene MainMenu --lang ""
expect_bad '--lang needs a value' --headless --scene MainMenu --lang
# A region of a shipped language takes that language.
"$exe" --headless --scene MainMenu --seconds 0 --scene-dir "$root/scenes" --data-dir "$tmp/region" --lang pt-PT \
  >/dev/null 2>"$tmp/err" || fail "--lang pt-PT: $(cat "$tmp/err")"
echo "languages CLI: ok"
