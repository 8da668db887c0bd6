# Sourced by the command-line tests: expect_bad <fragment> <args...> runs "$exe" with the args
# and expects exit status 2 with exactly one line on stderr that holds the fragment. The caller
# defines exe and fail.
expect_bad() {
  local frag=$1; shift
  local err; err=$("$exe" "$@" 2>&1 >/dev/null); local rc=$?
  [ $rc -eq 2 ] || fail "exit $rc for $*: $err"
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "more than one line for $*: $err"
  printf '%s' "$err" | grep -qF -- "$frag" || fail "expected '$frag' for $*, got: $err"
}
