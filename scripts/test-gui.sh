#!/usr/bin/env bash
# Plays short games of Kestrum against Phalanx in xboard's match mode under Xvfb. Five games, Kestrum
# with white: pondering, a depth limit of 3 beside a clock, UCI through polyglot, no initialisation
# file at all, and "book on" naming a book that is not there.
#
# A game passes only when a play of it tested Kestrum and every check on it held: it was played to a
# real end (by the rules, by xboard's adjudication, by a resignation, or by a time loss of a side
# that was still running), Kestrum made at least MINMOVES moves in it, and the game's own point was
# seen (pondering, the depth limit on those moves, polyglot in between). The checks read Kestrum's
# side only: the lines xboard exchanged with the first program and what xboard says of that program.
# The opponent's own words never fail Kestrum.
#
# A play the opponent broke off (xboard reports an error of the second program, the game ended by a
# fault of the opponent's, or the opponent lost on time but was not seen running at the end) counts
# against the opponent. It, and a play that ended before it tested anything, is played again with a
# fresh xboard and opponent, PLAYS times in all at most; when no play of a game is valid, the run
# fails and says why (the opponent failed, or every play was too short). A fault of Kestrum's in any
# play fails the game at once.
#
# Every play's PGN, xboard's debug file and its output stay in OUTPUT-DIR/GAME/playN.
# Usage: scripts/test-gui.sh path/to/kestrum [output-dir]
# OPPONENT replaces the opponent's command line (default: Phalanx, with its shared learning file off).
set -uo pipefail
engine=$(readlink -f "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$(readlink -f "${2:-$(mktemp -d)}")
mkdir -p "$out"
export PATH="$PATH:/usr/games"
opponent=${OPPONENT:-phalanx -l-}
MINMOVES=15
PLAYS=4

need=()
command -v xboard >/dev/null 2>&1 || need+=(xboard)
command -v Xvfb >/dev/null 2>&1 || need+=(xvfb)
command -v xauth >/dev/null 2>&1 || need+=(xauth)
command -v phalanx >/dev/null 2>&1 || need+=(phalanx)
command -v polyglot >/dev/null 2>&1 || need+=(polyglot)
if [ ${#need[@]} -gt 0 ]; then
  . "$repo/scripts/apt-install.sh"
  apt_install "${need[@]}" >/dev/null || { echo "cannot install ${need[*]}"; exit 1; }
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

# What xboard says of a program when it ends, cannot be reached, or breaks the rules.
XBERROR='exited unexpectedly|error (writing to|reading from)|failed to start|rejected by|illegal move'
XBERROR+='|exits in'
# Words of a game's ending that mean it did not end by the rules.
ABNORMAL='illegal|forfeit|false|error|exit|crash|disconnect|time|flag'
# xboard drops an engine for these phrases in any of its lines.
STARTFAIL="not found|no such file|permission denied|can't alloc|unknown host|no remote directory"

# play DIR XBOARD-ARGS...: one game in DIR, Kestrum as the first engine with white. INI says what the
# engine finds in its working directory: the repository's kestrum.ini (unset), no file at all (none),
# or the given text as kestrum.ini.
play() {
  local dir=$1; shift
  rm -rf "$dir"; mkdir -p "$dir"
  # The engine reads kestrum.ini from its working directory and plays on its defaults without one.
  case ${INI:-} in
    "") cp "$repo/kestrum.ini" "$dir/" ;;
    none) ;;
    *) printf '%s\n' "$INI" > "$dir/kestrum.ini" ;;
  esac
  # xboard runs in a session of its own, so that it and the engines it started can be ended together.
  ( cd "$dir" && exec setsid xboard -noGUI -matchGames 1 -saveGameFile "$dir/game.pgn" -debug \
      -nameOfDebugFile "$dir/xboard.debug" -fd "$dir" -scp "$opponent" -sd "$dir" -testClaims true \
      -autoCallFlag true -soundProgram true "$@" >"$dir/xboard.out" 2>&1 ) &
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
}

# xbfault WHICH DIR: xboard's first line in DIR (its debug file, its output, the game's ending) that
# says the first or second program failed.
xbfault() {
  { cat "$2/xboard.debug" "$2/xboard.out"; echo "$term"; } 2>/dev/null |
    grep -aiE "$1 (chess )?(program|machine)" | grep -aiE "$XBERROR" | head -1
}

# match PATTERN TEXT: the first line of TEXT that holds PATTERN (an extended regular expression, any
# case); the status says whether there is one. TEXT is read whole, so no pipe is cut short.
match() { grep -m 1 -aiE -- "$1" <<< "$2"; }

# judge NAME DIR: sets verdict (pass, fail: Kestrum's fault, broken: the opponent's, short: too short
# to test anything), why, and kind (how the game ended) for the play in DIR.
judge() {
  local name=$1 dir=$2 debug=$2/xboard.debug
  verdict=fail why= kind=none result= term=
  touch "$debug"
  if [ -s "$dir/game.pgn" ]; then
    result=$(sed -n 's/^\[Result "\(.*\)"\]/\1/p' "$dir/game.pgn" | head -1)
    term=$(tr '\n' ' ' < "$dir/game.pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\) *$' | head -1)
  fi
  # Kestrum's side: its own lines, and xboard's words on the first program, on every play.
  local said moves
  said=$(grep -a '^[0-9]* *<first : ' "$debug")
  moves=$(grep -ac '^[0-9]* *<first : move ' "$debug")
  local fault
  fault=$(xbfault first "$dir")
  if [ -n "$fault" ]; then
    why="xboard reports that the first program (Kestrum) failed: $fault"; return
  fi
  local line
  if line=$(match 'illegal move|error|tellusererror|not understood' "$said"); then
    why="a line of Kestrum's reports an error or a refused move: $line"; return
  fi
  if line=$(match "$STARTFAIL" "$said"); then
    why="a line of Kestrum's that xboard takes for a failed start: $line"; return
  fi
  # Kestrum plays white: an ending against it (a loss or a draw) that is not by the rules is its fault.
  if { [ "$result" = "0-1" ] || [ "$result" = "1/2-1/2" ]; } &&
      match "$ABNORMAL" "$term" >/dev/null && ! match second "$term" >/dev/null; then
    why="abnormal end against Kestrum: $result $term"; return
  fi
  # The opponent's side: an error of the second program, an ending by a fault in Kestrum's favour,
  # or a time loss of an opponent that was gone (xboard calls a dead side to move a time loss).
  verdict=broken
  fault=$(xbfault second "$dir")
  if [ -n "$fault" ]; then
    why="xboard reports that the second program failed: $fault"; return
  fi
  if [ "$result" = "1-0" ] && match "$ABNORMAL" "$term" >/dev/null &&
      ! match 'wins on time' "$term" >/dev/null; then
    why="abnormal end in Kestrum's favour: $result $term"; return
  fi
  # xboard pings both programs after the result; a pong from the opponent shows it was running when
  # its flag fell. (xboard does not always wait for the pongs, so a live loser may go unproven and
  # its game is played again.)
  local after
  after=$(awk '/^GameEnds\([0-9]+, [^(]/ { found = 1 } found' "$debug")
  if [ "$result" = "1-0" ] && match 'wins on time|flag' "$term" >/dev/null &&
      ! match '^[0-9]* *<second: pong' "$after" >/dev/null; then
    why="the opponent lost on time but was not seen running when the game ended: $term"; return
  fi
  verdict=fail
  if [ -z "$result" ] || [ "$result" = "*" ]; then
    why="unfinished game (${term:-no game saved})"; return
  fi
  case ${term,,} in
    *"wins on time"*) kind=time ;;
    *resign*) kind=resignation ;;
    *stalemate* | *repetition* | *50* | *fifty* | *insufficient* | *material* | *draw*) kind=draw ;;
    *mate*) kind=checkmate ;;
    *) why="an ending this script does not know: $result $term"; return ;;
  esac
  if [ "$moves" -lt $MINMOVES ]; then
    verdict=short why="Kestrum made only $moves moves ($kind); at least $MINMOVES test anything"
    return
  fi
  case $name in
    ponder)
      match '<first : pondered for ' "$said" >/dev/null || { why="Kestrum never pondered"; return; } ;;
    depth3)
      # Kestrum's thinking lines: depth, score, time, nodes, moves; none may pass the depth limit,
      # and the limit must have been reached on many moves.
      local lines
      lines=$(grep -E '<first : [0-9]+ -?[0-9]+  [0-9]+ [0-9]+ ' <<< "$said" | awk '{ print $4 }')
      if awk '$1 > 3 { bad = 1 } END { exit !bad }' <<< "$lines"; then
        why="Kestrum searched deeper than 3"; return
      fi
      local atlimit
      atlimit=$(grep -cx 3 <<< "$lines")
      if [ "$atlimit" -lt $MINMOVES ]; then
        why="Kestrum reached depth 3 on only $atlimit of $moves moves"; return
      fi ;;
    uci)
      if ! match '<first : PolyGlot' "$said" >/dev/null || ! match 'myname="Kestrum' "$said" >/dev/null
      then
        why="the game was not played through polyglot"; return
      fi ;;
  esac
  verdict=pass why="$moves moves by Kestrum"
}

games=0 failedgames=0 plays=0 replays=0 brokenplays=0 shortplays=0
declare -A ends=()

# game NAME XBOARD-ARGS...: plays it until a play is valid, PLAYS times at most, and counts the game
# as passed or failed.
game() {
  local name=$1; shift
  games=$((games + 1))
  local n broken=0 short=0
  for n in $(seq $PLAYS); do
    local dir="$out/$name/play$n"
    plays=$((plays + 1))
    [ "$n" -gt 1 ] && replays=$((replays + 1))
    echo "== $name (play $n)"
    play "$dir" "$@"
    judge "$name" "$dir"
    echo "   result ${result:-none} $term"
    [ "$kind" = none ] || ends[$kind]=$((${ends[$kind]:-0} + 1))
    case $verdict in
      pass) echo "   passed: $why"; return ;;
      fail) echo "FAIL $name: $why"; failedgames=$((failedgames + 1)); return ;;
      broken)
        broken=$((broken + 1)) brokenplays=$((brokenplays + 1))
        echo "   the opponent broke the game off: $why" ;;
      short)
        short=$((short + 1)) shortplays=$((shortplays + 1))
        echo "   too short to test Kestrum: $why" ;;
    esac
  done
  if [ $broken -gt 0 ]; then
    echo "FAIL $name: the opponent failed: it broke off $broken of $PLAYS plays, and $short were" \
      "too short (see $out/$name)"
  else
    echo "FAIL $name: all $PLAYS plays were too short to test Kestrum (see $out/$name)"
  fi
  failedgames=$((failedgames + 1))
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
endsline=
for k in checkmate draw resignation time; do
  [ -n "${ends[$k]:-}" ] && endsline+=" $k ${ends[$k]},"
done
echo "plays: $plays, replayed $replays; broken off by the opponent $brokenplays," \
  "too short $shortplays; ended validly:${endsline%,}"
echo "test-gui: $((games - failedgames)) passed, $failedgames failed"
[ $failedgames -eq 0 ]
