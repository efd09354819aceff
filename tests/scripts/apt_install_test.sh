#!/usr/bin/env bash
# Tests of scripts/apt-install.sh against a stand-in apt-get on PATH. The stand-in logs every call
# and, while the test holds a lock file, fails as apt fails on a lock that another process holds.
# The last case holds real locks against the real apt-get, to check that apt's own words are read.
# No verdict rests on how fast apt or the machine is: a lock is held until the helper has been seen
# to meet it twice, and a bound that must be reached leaves a loaded machine seconds of room.
# Usage: tests/scripts/apt_install_test.sh CASE (ctest runs each case as a test of its own).
# Exit status 77: the case cannot run here (ctest reports it skipped).
set -uo pipefail
unset KESTRUM_APT_LOCK_WAIT APT_CONFIG  # the cases that need them set their own
helper=$(cd "$(dirname "$0")/../.." && pwd)/scripts/apt-install.sh
work=$(mktemp -d)
holder=
# Ends whatever this test still runs in the background (a lock holder, the helper), then its files.
cleanup() {
  local running
  running=$(jobs -p)
  [ -n "$running" ] && kill $running 2>/dev/null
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
  kill -0 "$helper_pid" 2>/dev/null && fail "the helper did not end"
  wait "$helper_pid"
  status=$?
}
count() { grep -c -- "$1" "$FAKE_CALLS"; }
# Waits at most 120 s, while the helper runs, for two calls that match $1: a held lock is let go
# only once the helper has been seen to try again.
met_twice() {
  for _ in $(seq 1200); do
    [ "$(count "$1")" -ge 2 ] && return
    kill -0 "$helper_pid" 2>/dev/null || fail "the helper gave up on a held lock"
    sleep 0.1
  done
  fail "the helper did not try again while the lock was held"
}

# One lock met by one command: the helper waits while it is held, says so once with the lock's
# name, then goes on.
waits_for() {
  export FAKE_LOCKED_ON=$1 FAKE_LOCK=$2 FAKE_LOCK_REASON=$3
  local name=$4
  hold
  start apt_install pkg-a pkg-b
  met_twice ': locked'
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
    # A lock held for good: the helper tries again until its bound, then gives up, naming the lock
    # and showing apt's words. The bound leaves several seconds for the first try on a loaded
    # machine (the helper counts whole seconds, so its first second may be almost gone at once).
    export FAKE_LOCKED_ON=update FAKE_LOCK=/var/lib/apt/lists/lock KESTRUM_APT_LOCK_WAIT=5
    export FAKE_LOCK_REASON="E: Unable to lock directory /var/lib/apt/lists/"
    hold
    begin=$SECONDS
    start apt_install pkg-a
    finish
    [ $status -ne 0 ] || fail "the helper went on past a held lock"
    [ $((SECONDS - begin)) -ge 5 ] || fail "the helper gave up before its bound"
    [ "$(count ': locked')" -ge 2 ] || fail "the helper did not try again before its bound"
    grep -q "gave up waiting for the package lists' lock /var/lib/apt/lists/lock after 5 s" "$work/err" ||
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
    # The real apt-get against real locks (apt's locks are fcntl locks, which flock cannot hold:
    # python3 holds them), with its package lists, dpkg's status and locks, its cache and its
    # sources (none) all in the test's folder, so that the machine's own apt is never touched. A
    # logging wrapper counts its calls. The helper waits for the lists' lock of the update, then
    # for dpkg's frontend lock of the install, each held until it has been met twice; the install
    # then fails on the unknown package. Then, with a bound of one second, it gives up on the
    # lists' lock: that verdict holds however long apt takes.
    command -v apt-get >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1 || exit 77
    real=$(PATH=${PATH#"$work/bin:"} command -v apt-get)
    printf '#!/usr/bin/env bash\n"%s" "$@"\nstatus=$?\necho "$1: exit $status" >> "$FAKE_CALLS"\nexit $status\n' \
      "$real" > "$work/bin/apt-get"
    mkdir -p "$work/state/lists/partial" "$work/dpkg" "$work/cache/archives/partial" "$work/sources.d"
    : > "$work/dpkg/status"
    : > "$work/sources.list"
    cat > "$work/apt.conf" <<EOF
Dir::State "$work/state/";
Dir::State::Lists "$work/state/lists/";
Dir::State::status "$work/dpkg/status";
Dir::Cache "$work/cache/";
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/sources.d/";
EOF
    export APT_CONFIG=$work/apt.conf
    lists=$work/state/lists/lock frontend=$work/dpkg/lock-frontend
    # hold_real LOCK: a python3 process that holds LOCK until it is killed; its pid in $held_by.
    hold_real() {
      rm -f "$work/held"
      python3 -c '
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o640)
fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(600)' "$1" "$work/held" &
      held_by=$!
      for _ in $(seq 600); do [ -f "$work/held" ] && return; sleep 0.1; done
      fail "the test could not take its lock $1"
    }
    release_real() { kill "$1"; wait "$1" 2>/dev/null; }

    hold_real "$lists"
    lists_holder=$held_by
    hold_real "$frontend"
    frontend_holder=$held_by
    start apt_install pkg-a
    met_twice '^update: exit 100'
    release_real "$lists_holder"
    met_twice '^install: exit 100'
    release_real "$frontend_holder"
    finish
    [ $status -ne 0 ] || fail "the install of a package apt does not know was reported as done"
    [ "$(grep -c "waiting for the package lists' lock $lists, held by process $lists_holder (python3)," "$work/err")" -eq 1 ] ||
      fail "apt's message for a held lists' lock was not recognised, or not reported once"
    [ "$(grep -c "waiting for dpkg's frontend lock $frontend, held by process $frontend_holder (python3)," "$work/err")" -eq 1 ] ||
      fail "apt's message for a held frontend lock was not recognised, or not reported once"
    grep -q 'Could not get lock' "$work/err" && fail "apt's lock messages were shown while it waited"
    [ "$(count '^update: exit 0')" -eq 1 ] || fail "the package lists were not updated once the lock was free"
    grep -q "^E: Unable to locate package pkg-a$" "$work/err" || fail "apt's reason is not shown"
    grep -q "could not install pkg-a" "$work/err" || fail "the package is not named"

    hold_real "$lists"
    : > "$FAKE_CALLS"
    export KESTRUM_APT_LOCK_WAIT=1
    start apt_install pkg-a
    finish
    [ $status -ne 0 ] || fail "the helper went on past a held lock"
    grep -q "gave up waiting for the package lists' lock $lists after 1 s" "$work/err" ||
      fail "the helper did not say what it gave up on"
    grep -q "^E: Could not get lock $lists. It is held by process $held_by (python3)$" "$work/err" &&
      grep -q "^E: Unable to lock directory $work/state/lists/$" "$work/err" || fail "apt's words are not shown"
    [ "$(count '^install')" -eq 0 ] || fail "the helper installed without the package lists"
    ;;

  *) echo "usage: $0 lists-lock|frontend-lock|dpkg-lock|archives-lock|other-failure|bound|one-update|real-apt" >&2
     exit 2 ;;
esac
echo "PASS: $1"
