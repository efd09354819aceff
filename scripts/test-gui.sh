#!/usr/bin/env bash
# Plays short games of Kestrum against fairymax in xboard's match mode under Xvfb and fails unless
# every game ends normally: no illegal move, no time loss, no false claim, no engine crash.
# Usage: scripts/test-gui.sh path/to/kestrum [output-dir]
set -uo pipefail
engine=$(readlink -f "$1")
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
  apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null || { echo "cannot install ${need[*]}"; exit 1; }
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display

fails=0
# play NAME XBOARD-ARGS...: one game, Kestrum as the first engine with white.
play() {
  local name=$1; shift
  local dir="$out/$name"
  rm -rf "$dir"; mkdir -p "$dir"
  echo "== $name"
  ( cd "$dir" && exec xboard -noGUI -matchGames 1 -saveGameFile "$dir/game.pgn" -debug \
      -nameOfDebugFile "$dir/xboard.debug" -fd "$dir" -sd 0 -scp fairymax "$@" >"$dir/xboard.out" 2>&1 ) &
  local pid=$! waited=0
  # xboard may stay up after the match; the final score line ends the game for us.
  while kill -0 $pid 2>/dev/null && ! grep -q "final score" "$dir/xboard.out" 2>/dev/null; do
    sleep 1; waited=$((waited + 1))
    [ $waited -ge 400 ] && break
  done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  if [ ! -s "$dir/game.pgn" ]; then
    echo "FAIL $name: no game saved"; fails=$((fails + 1)); return
  fi
  local result term
  result=$(sed -n 's/^\[Result "\(.*\)"\]/\1/p' "$dir/game.pgn" | head -1)
  term=$(tr '\n' ' ' < "$dir/game.pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\) *$' | head -1)
  echo "   result $result $term"
  if [ "$result" = "*" ] || [ -z "$result" ]; then
    echo "FAIL $name: unfinished game"; fails=$((fails + 1)); return
  fi
  # Kestrum plays white: a loss by an abnormal cause is its fault.
  if [ "$result" = "0-1" ] || [ "$result" = "1/2-1/2" ]; then
    if echo "$term" | grep -qiE 'illegal|on time|time forfeit|false|crash|exit|disconnect|forfeit|error'; then
      echo "FAIL $name: abnormal end"; fails=$((fails + 1)); return
    fi
  fi
  if grep -aqiE 'illegal move.*(kestrum|first)|first.*(exited|crashed)|kestrum.*(exited|crashed)' "$dir/xboard.debug"; then
    echo "FAIL $name: illegal move or crash seen in the debug file"; fails=$((fails + 1))
  fi
}

play ponder -fcp "$engine" -tc 0:05 -inc 0 -ponderNextMove true
play depth3 -fcp "$engine" -tc 0:05 -inc 0.1 -searchDepth 3 -ponderNextMove false
play uci -fcp "$engine" -fUCI -tc 0:05 -inc 0 -ponderNextMove true

echo "games in $out"
[ $fails -eq 0 ] && echo "all games ended normally" || echo "$fails game(s) failed"
exit $fails
