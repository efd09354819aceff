# The one place that installs Debian packages; every install step of the project sources it:
#   . scripts/apt-install.sh
#   apt_install [--no-install-recommends] PACKAGE...
# The first call in a shell updates the package lists, later calls in it do not. Packages are
# installed noninteractively. A lock that another apt or dpkg run holds (the package lists' lock of
# an update, dpkg's lock and its frontend lock, the archive cache's lock of a download) is waited
# for, saying once which lock it is and who holds it, up to KESTRUM_APT_LOCK_WAIT seconds (default
# 600) in all for the call. Any other failure (a package that does not exist, no network) fails at
# once with apt's own reason, naming the packages.
# apt's output goes to standard output and its messages to standard error, as do this helper's.
# apt speaks English here (LC_ALL=C): its lock messages are recognised by their words.

_apt_install_updated=0

apt_install() {
  (_apt_install_run "$@") || return
  _apt_install_updated=1
}

_apt_install_run() {
  set +e -u -o pipefail
  local options=(-y -qq)
  if [ "${1:-}" = --no-install-recommends ]; then
    options+=("$1")
    shift
  fi
  if [ $# -eq 0 ]; then
    echo "apt-install: no packages named" >&2
    return 2
  fi
  echo "apt-install: installing from Debian: $*" >&2
  export DEBIAN_FRONTEND=noninteractive
  _apt_install_deadline=$((SECONDS + ${KESTRUM_APT_LOCK_WAIT:-600}))
  _apt_install_awaited=
  _apt_install_errors=$(mktemp) || return 1
  trap 'rm -f "$_apt_install_errors"' EXIT
  if [ "$_apt_install_updated" -eq 0 ]; then
    _apt_install_get update -qq ||
      { echo "apt-install: could not update the package lists to install $*" >&2; return 1; }
  fi
  _apt_install_get install "${options[@]}" "$@" ||
    { echo "apt-install: could not install $*" >&2; return 1; }
}

# apt-get ARGS..., made again while it fails on a lock that another process holds, until the
# call's deadline. Its messages are shown once it ends for any other reason, or at the deadline.
_apt_install_get() {
  local status found lock holder
  while :; do
    LC_ALL=C apt-get "$@" 2>"$_apt_install_errors"
    status=$?
    found=
    if [ $status -ne 0 ]; then
      # "E: Could not get lock PATH. It is held by process N (NAME)", or without the holder:
      # "E: Could not get lock PATH - open (11: Resource temporarily unavailable)".
      found=$(sed -nE -e 's/^E: Could not get lock (.+)\. It is held by (.+)$/\1|\2/p' \
        -e 's/^E: Could not get lock ([^ ]+) - .*$/\1|/p' "$_apt_install_errors" | head -n 1)
    fi
    if [ -z "$found" ]; then
      cat "$_apt_install_errors" >&2
      return $status
    fi
    lock=${found%%|*} holder=${found#*|}
    if [ $SECONDS -ge $_apt_install_deadline ]; then
      cat "$_apt_install_errors" >&2
      echo "apt-install: gave up waiting for $(_apt_install_lockname "$lock") $lock" \
        "after ${KESTRUM_APT_LOCK_WAIT:-600} s" >&2
      return $status
    fi
    if [ "$lock" != "$_apt_install_awaited" ]; then
      echo "apt-install: waiting for $(_apt_install_lockname "$lock") $lock${holder:+, held by $holder}," \
        "at most $((_apt_install_deadline - SECONDS)) s" >&2
      _apt_install_awaited=$lock
    fi
    sleep 1
  done
}

_apt_install_lockname() {
  case $1 in
    */lists/lock) echo "the package lists' lock" ;;
    */lock-frontend) echo "dpkg's frontend lock" ;;
    */dpkg/lock) echo "dpkg's lock" ;;
    */archives/lock) echo "the archive cache's lock" ;;
    *) echo "the lock" ;;
  esac
}
