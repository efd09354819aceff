#!/usr/bin/env bash
# Plays short games of Kestrum against fairymax in xboard's match mode under Xvfb and fails unless
# every game ends normally: no illegal move, no time loss, no false claim, no engine crash.
# Five games, Kestrum with white: pondering, a depth limit of 3 beside a clock, UCI through
# polyglot, no initialisation file at all, and "book on" naming a book that is not there. The PGN,
# xboard's debug file and its output stay in the output directory.
# Usage: scripts/test-gui.sh path/to/kestrum [output-dir]
set -uo pipefail
engine=$(readlink -f "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(readlink -f "${2:-$(mktemp -d)}")
mkdir -p "$out"
export PATH="$PATH:/usr/games"

need=()
command -v xboard >/dev/null 2>&1 || need+=(xboard)
command -v Xvfb >/dev/null 2>&1 || need+=(xvfb)
command -v xauth >/dev/null 2>&1 || need+=(xauth)
command -v fairymax >/dev/null 2>&1 || need+=(fairymax)
command -v polyglot >/dev/null 2>&1 || need+=(polyglot)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  { apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null; } || { echo "cannot install ${need[*]}"; exit 1; }
fi

# Xvfb picks a free display itself and writes its number once it accepts clients.
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$out/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  kill -0 $xvfb 2>/dev/null || break
  sleep 0.1
done
[ -s "$out/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$out/display")"

fails=0 games=0 failedgames=0
fail() { echo "FAIL $1"; fails=$((fails + 1)); }

# play NAME XBOARD-ARGS...: one game, Kestrum as the first engine with white. INI says what the engine
# finds in its working directory: the repository's kestrum.ini (unset), no file at all (none), or the
# given text as kestrum.ini.
play() {
  local name=$1; shift
  local dir="$out/$name"
  rm -rf "$dir"; mkdir -p "$dir"
  # The engine reads kestrum.ini from its working directory and plays on its defaults without one.
  case ${INI:-} in
    "") cp "$repo/kestrum.ini" "$dir/" ;;
    none) ;;
    *) printf '%s\n' "$INI" > "$dir/kestrum.ini" ;;
  esac
  echo "== $name"
  # xboard runs in a session of its own, so that it and the engines it started can be ended together.
  ( cd "$dir" && exec setsid xboard -noGUI -matchGames 1 -saveGameFile "$dir/game.pgn" -debug \
      -nameOfDebugFile "$dir/xboard.debug" -fd "$dir" -scp fairymax -testClaims true -autoCallFlag true \
      -soundProgram true "$@" >"$dir/xboard.out" 2>&1 ) &
  local pid=$! waited=0
  # xboard may stay up after the match; the final score line ends the game for us.
  while kill -0 $pid 2>/dev/null && ! grep -q "final score" "$dir/xboard.out" 2>/dev/null; do
    sleep 1; waited=$((waited + 1))
    [ $waited -ge 180 ] && break
  done
  # xboard can hang on its way out (with SIGTERM blocked) after an engine died: end it for sure.
  kill -TERM -- -$pid 2>/dev/null
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- -$pid 2>/dev/null
  wait $pid 2>/dev/null
  if [ ! -s "$dir/game.pgn" ]; then
    fail "$name: no game saved"; return
  fi
  local result term
  result=$(sed -n 's/^\[Result "\(.*\)"\]/\1/p' "$dir/game.pgn" | head -1)
  term=$(tr '\n' ' ' < "$dir/game.pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\) *$' | head -1)
  echo "   result $result $term"
  if [ "$result" = "*" ] || [ -z "$result" ]; then
    fail "$name: unfinished game"; return
  fi
  # Kestrum plays white: a loss or a draw by an abnormal cause is its fault.
  if [ "$result" = "0-1" ] || [ "$result" = "1/2-1/2" ]; then
    if echo "$term" | grep -qiE 'illegal|on time|time forfeit|false|crash|exit|disconnect|forfeit|error'; then
      fail "$name: abnormal end"; return
    fi
  fi
  # Kestrum's side of the debug file: a move it refused, or xboard refusing its move, is a desync.
  if grep -aqiE 'illegal move|not understood move|error move not (found|legal)|tellusererror' "$dir/xboard.debug"; then
    fail "$name: illegal or refused move in the debug file"
  fi
  # xboard drops an engine for these phrases in any of its lines.
  if grep -aqiE "<first : .*(not found|no such file|permission denied|can't alloc|unknown host|no remote directory)" \
      "$dir/xboard.debug"; then
    fail "$name: an engine line that xboard takes for a failed start"
  fi
  if grep -aqiE 'exited unexpectedly|first chess program.*(exit|crash|kill)' "$dir/xboard.debug" "$dir/xboard.out"; then
    fail "$name: the engine ended during the game"
  fi
  case $name in
    ponder)
      grep -aq '<first : pondered for ' "$dir/xboard.debug" || fail "$name: Kestrum never pondered" ;;
    depth3)
      # Kestrum's thinking lines: depth, score, time, nodes, moves; none may pass the depth limit.
      if grep -aE '<first : [0-9]+ -?[0-9]+  [0-9]+ [0-9]+ ' "$dir/xboard.debug" |
          awk '{ if ($4 > 3) bad = 1 } END { exit !bad }'; then
        fail "$name: Kestrum searched deeper than 3"
      fi ;;
  esac
}

# game NAME XBOARD-ARGS...: plays it and counts it as passed or failed.
game() {
  local before=$fails
  games=$((games + 1))
  play "$@"
  [ $fails -eq $before ] || failedgames=$((failedgames + 1))
}

# Five seconds a game and a tenth of a second a move: without the increment a long game runs both
# clocks down to milliseconds, where the pipes alone can lose on time.
game ponder -fcp "$engine" -tc 0:05 -inc 0.1 -ponderNextMove true
game depth3 -fcp "$engine" -tc 0:05 -inc 0.1 -searchDepth 3 -ponderNextMove false
game uci -fcp "$engine" -fUCI -tc 0:05 -inc 0.1 -ponderNextMove true
INI=none game noini -fcp "$engine" -tc 0:05 -inc 0.1 -ponderNextMove false
INI=$'tablehash 16\nbook on\nbookname missing.bin' game missingbook -fcp "$engine" -tc 0:05 -inc 0.1 \
  -ponderNextMove false

echo "games in $out"
echo "test-gui: $((games - failedgames)) passed, $failedgames failed"
[ $fails -eq 0 ]
