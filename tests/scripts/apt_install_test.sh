#!/usr/bin/env bash
# Tests of scripts/apt-install.sh against a stand-in apt-get on PATH. The stand-in logs every call
# and, while the test holds a lock file, fails as apt fails on a lock that another process holds.
# The last case holds a real lock against the real apt-get, to check that apt's own words are read.
# Usage: tests/scripts/apt_install_test.sh CASE (ctest runs each case as a test of its own).
# Exit status 77: the case cannot run here (ctest reports it skipped).
set -uo pipefail
helper=$(cd "$(dirname "$0")/../.." && pwd)/scripts/apt-install.sh
work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in out err calls; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
  exit 1
}

mkdir -p "$work/bin"
cat > "$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
# Stand-in apt-get. FAKE_LOCKED_ON names the command (update or install) that meets the lock while
# FAKE_LOCKFILE is locked, reported as apt reports FAKE_LOCK; FAKE_FAIL_ON fails a command with
# FAKE_FAILURE, as apt fails on a package it does not know.
call="$* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]"
if [ "$1" = "${FAKE_LOCKED_ON:-}" ] && ! flock -n "$FAKE_LOCKFILE" true; then
  echo "$call: locked" >> "$FAKE_CALLS"
  printf 'E: Could not get lock %s. It is held by process 4242 (apt-get)\n%s\n' "$FAKE_LOCK" \
    "$FAKE_LOCK_REASON" >&2
  exit 100
fi
if [ "$1" = "${FAKE_FAIL_ON:-}" ]; then
  echo "$call: failed" >> "$FAKE_CALLS"
  echo "$FAKE_FAILURE" >&2
  exit 100
fi
echo "$call: ok" >> "$FAKE_CALLS"
EOF
chmod +x "$work/bin/apt-get"
export PATH="$work/bin:$PATH" FAKE_CALLS=$work/calls FAKE_LOCKFILE=$work/lockfile
: > "$FAKE_CALLS"

# Holds FAKE_LOCKFILE in a process of its own until release is called.
hold() {
  mkfifo "$work/release"
  (exec 9> "$FAKE_LOCKFILE"; flock 9; : > "$work/held"; read -r _ < "$work/release") &
  holder=$!
  for _ in $(seq 600); do [ -f "$work/held" ] && return; sleep 0.1; done
  fail "the test could not take its lock"
}
release() {
  echo > "$work/release"
  wait "$holder"
  holder=
}

# Runs the helper in the background: a shell that sources it and makes the given calls.
start() {
  bash -c ". '$helper'; $*" > "$work/out" 2> "$work/err" &
  helper_pid=$!
}
# Waits at most 120 s for the helper to end; its status is in $status.
finish() {
  for _ in $(seq 1200); do
    kill -0 "$helper_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$helper_pid" 2>/dev/null && { kill "$helper_pid"; fail "the helper did not end"; }
  wait "$helper_pid"
  status=$?
}
count() { grep -c -- "$1" "$FAKE_CALLS"; }

# One lock met by one command: the helper waits while it is held, says so once with the lock's
# name, then goes on.
waits_for() {
  export FAKE_LOCKED_ON=$1 FAKE_LOCK=$2 FAKE_LOCK_REASON=$3
  local name=$4
  hold
  start apt_install pkg-a pkg-b
  # Held until the helper has met it twice, so that it is seen to try again.
  for _ in $(seq 1200); do
    [ "$(count ': locked')" -ge 2 ] && break
    kill -0 "$helper_pid" 2>/dev/null || fail "the helper gave up on a held lock"
    sleep 0.1
  done
  [ "$(count ': locked')" -ge 2 ] || fail "the helper did not try again while the lock was held"
  release
  finish
  [ $status -eq 0 ] || fail "the helper failed (status $status) after the lock was released"
  [ "$(grep -c "waiting for $name $FAKE_LOCK, held by process 4242 (apt-get)" "$work/err")" -eq 1 ] ||
    fail "the wait was not reported once, as for $name $FAKE_LOCK"
  grep -q 'Could not get lock' "$work/err" && fail "apt's lock messages were shown while it waited"
  [ "$(count '^update -qq \[DEBIAN_FRONTEND=noninteractive\]: ok')" -eq 1 ] ||
    fail "the package lists were not updated once"
  [ "$(count '^install -y -qq pkg-a pkg-b \[DEBIAN_FRONTEND=noninteractive\]: ok')" -eq 1 ] ||
    fail "the packages were not installed once, noninteractively"
  return 0
}

case ${1:-} in
  lists-lock)
    waits_for update /var/lib/apt/lists/lock "E: Unable to lock directory /var/lib/apt/lists/" \
      "the package lists' lock" ;;
  frontend-lock)
    waits_for install /var/lib/dpkg/lock-frontend \
      "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" \
      "dpkg's frontend lock" ;;
  dpkg-lock)
    waits_for install /var/lib/dpkg/lock \
      "E: Unable to lock the administration directory (/var/lib/dpkg/), is another process using it?" \
      "dpkg's lock" ;;
  archives-lock)
    waits_for install /var/cache/apt/archives/lock "E: Unable to lock directory /var/cache/apt/archives/" \
      "the archive cache's lock" ;;

  other-failure)
    # Not a lock: no second try, apt's reason and the packages named.
    export FAKE_FAIL_ON=install FAKE_FAILURE="E: Unable to locate package pkg-b"
    start apt_install pkg-a pkg-b
    finish
    [ $status -ne 0 ] || fail "a failed install was reported as done"
    [ "$(count '^install')" -eq 1 ] || fail "a failure that is no lock was tried again"
    grep -q "^E: Unable to locate package pkg-b$" "$work/err" || fail "apt's reason is not shown"
    grep -q "could not install pkg-a pkg-b" "$work/err" || fail "the packages are not named"
    grep -q "waiting" "$work/err" && fail "the helper said it was waiting"
    ;;

  bound)
    # A lock held for good: the helper gives up after its bound, naming the lock and showing apt's
    # words.
    export FAKE_LOCKED_ON=update FAKE_LOCK=/var/lib/apt/lists/lock KESTRUM_APT_LOCK_WAIT=2
    export FAKE_LOCK_REASON="E: Unable to lock directory /var/lib/apt/lists/"
    hold
    begin=$SECONDS
    start apt_install pkg-a
    finish
    [ $status -ne 0 ] || fail "the helper went on past a held lock"
    [ $((SECONDS - begin)) -ge 2 ] || fail "the helper gave up before its bound"
    grep -q "gave up waiting for the package lists' lock /var/lib/apt/lists/lock after 2 s" "$work/err" ||
      fail "the helper did not say what it gave up on"
    grep -q "^E: Unable to lock directory /var/lib/apt/lists/$" "$work/err" || fail "apt's words are not shown"
    [ "$(count '^install')" -eq 0 ] || fail "the helper installed without the package lists"
    ;;

  one-update)
    # Two calls in one shell: one update, each install with its own options.
    start "apt_install pkg-a && apt_install --no-install-recommends pkg-b"
    finish
    [ $status -eq 0 ] || fail "two installs failed (status $status)"
    [ "$(count '^update')" -eq 1 ] || fail "the package lists were updated more than once"
    grep -q '^install -y -qq pkg-a \[' "$FAKE_CALLS" && grep -q '^install -y -qq --no-install-recommends pkg-b \[' \
      "$FAKE_CALLS" || fail "the installs did not get their options"
    ;;

  real-apt)
    # The real apt-get, its package lists moved into the test's folder, against a real lock
    # (apt's locks are fcntl locks, which flock cannot hold: python3 holds it).
    command -v apt-get >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || exit 77
    real=$(PATH=${PATH#"$work/bin:"} command -v apt-get)
    rm "$work/bin/apt-get"
    ln -s "$real" "$work/bin/apt-get"
    mkdir -p "$work/lists/partial"
    printf 'Dir::State::Lists "%s/lists/";\n' "$work" > "$work/apt.conf"
    python3 -c '
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o640)
fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)' "$work/lists/lock" "$work/held" &
    holder=$!
    for _ in $(seq 600); do [ -f "$work/held" ] && break; sleep 0.1; done
    [ -f "$work/held" ] || fail "the test could not take its lock"
    export APT_CONFIG=$work/apt.conf KESTRUM_APT_LOCK_WAIT=1
    start apt_install pkg-a
    finish
    [ $status -ne 0 ] || fail "the helper went on past a held lock"
    grep -q "waiting for the package lists' lock $work/lists/lock, held by process $holder (python3)" "$work/err" ||
      fail "apt's message for a held lock was not recognised"
    grep -q "gave up waiting for the package lists' lock $work/lists/lock" "$work/err" ||
      fail "the helper did not say what it gave up on"
    ;;

  *) echo "usage: $0 lists-lock|frontend-lock|dpkg-lock|archives-lock|other-failure|bound|one-update|real-apt" >&2
     exit 2 ;;
esac
echo "PASS: $1"
