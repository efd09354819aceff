#include "search/clock.h"

#include <algorithm>
#include <iostream>

#include "board/log.h"
#include "search/searchmode.h"

namespace {
// Times beyond this many milliseconds (thousands of years) count as this much, so that sums cannot overflow.
constexpr std::int64_t LongestTime = std::int64_t{1} << 52;

std::int64_t asms(std::int64_t time) { return std::clamp<std::int64_t>(time, 0, LongestTime); }

// The budget for a side whose clock shows the given time left keeps a safety margin of
// 100 ms, or half the time when less than 200 ms are left.
std::int64_t withinclock(std::int64_t budget, std::int64_t timeleft) {
    return std::min(budget, timeleft - std::min<std::int64_t>(100, timeleft / 2));
}

// The least time the first two iterations get, when the move's time allows it: far more than they take
// in an ordinary position, far less than any clock a GUI gives.
constexpr std::int64_t FirstIterationsFloor = 50;

// The first iterations' budget: the move's budget, raised to the floor as far as the time the move
// may take (with the clock's margin) allows; with no time known the floor alone.
std::int64_t firstbudget(std::int64_t budget, std::int64_t available) {
    const std::int64_t room = available > 0 ? withinclock(available, available) : FirstIterationsFloor;
    return std::max(budget, std::min(FirstIterationsFloor, room));
}
} // namespace

void cClock::start() {
    startmark = now();
    running = true;
}

void cClock::stop() {
    stopmark = now();
    running = false;
}

std::int64_t cClock::time_elapsed() const { return (running ? now() : stopmark) - startmark; }

bool cClock::pastdeadline(std::int64_t deadline) {
    if (now() - starttime <= deadline - starttime) return false;
    stop();
    return true;
}

void cClock::print_time_elapsed() const { std::cout << "\n elapsed: " << time_elapsed() / 1000 << "s"; }

void cClock::setmovetime(std::int64_t time, unsigned side) {
    if (side <= cB) movetime[side] = std::max<std::int64_t>(time, 0);
}

void cClock::setsessiontime(std::int64_t time, unsigned side) {
    if (side <= cB) sessiontime[side] = std::max<std::int64_t>(time, 0);
}

void cClock::setinc(std::int64_t time, unsigned side) {
    if (side <= cB) inc[side] = std::max<std::int64_t>(time, 0);
}

void cClock::setmovestogo(unsigned moves, unsigned side) {
    if (side <= cB) movestogo[side] = moves;
}

void cClock::settimepermove(std::int64_t time) { timepermove = std::max<std::int64_t>(time, 0); }

void cClock::resettimeparam(unsigned side) {
    depth = MaxPly;
    if (side <= cB) movetime[side] = sessiontime[side] = inc[side] = movestogo[side] = 0;
    timepermove = starttime = stoptime = alloctime = firstalloctime = firststoptime = 0;
    fixedtime = fixeddepth = false;
    movespercontrol = 0;
}

void cClock::resetlimits() {
    resettimeparam(cW);
    resettimeparam(cB);
}

void cClock::setdepthlimit(unsigned d, bool alone) {
    setdepth(d);
    fixeddepth = alone;
    if (alone) fixedtime = false;
}

void cClock::settimelimit(std::int64_t ms) {
    // An empty control clears the game clock's control and the depth cap.
    setcontrollimit(0, 0, 0);
    settimepermove(ms);
    fixedtime = true;
}

void cClock::setclocklimit(std::int64_t timeleft, unsigned side) {
    setmovetime(timeleft, side);
    fixedtime = false;
    setdepth(MaxPly);
}

void cClock::setcontrollimit(unsigned moves, std::int64_t base, std::int64_t increment) {
    for (unsigned side : {cW, cB}) {
        setmovestogo(moves, side);
        setsessiontime(base, side);
        setinc(increment, side);
    }
    movespercontrol = moves;
    setdepth(MaxPly);
    fixeddepth = false;
    settimepermove(0);
    fixedtime = false;
}

void cClock::allocatemovetime(unsigned side, unsigned mode) {
    const bool known = side <= cB;
    const std::int64_t timeleft = known ? asms(movetime[side]) : 0;
    const std::int64_t increment = known ? asms(inc[side]) : 0;
    const std::int64_t togo = known ? movestogo[side] : 0;

    if (mode & (SearchPonder | SearchInfinite)) {
        alloctime = firstalloctime = InfiniteTime;
        depth = MaxPly;
        logonly("allocating ininfinte time control\n");
        return;
    }
    if (fixeddepth) {
        alloctime = firstalloctime = InfiniteTime;
        logonly("allocating maxtime due to depth limited game\n");
        return;
    }
    // The time the move may take at most: a fixed time per move, else the time left on the clock.
    std::int64_t available = timeleft;
    if (asms(timepermove) != 0) {
        available = asms(timepermove);
        alloctime = std::max<std::int64_t>(available - 200, 0);
        logonly("allocating time per move control\n");
    } else if (togo != 0) {
        // (togo * inc + time) / togo, without the product.
        alloctime = std::max<std::int64_t>(increment + timeleft / togo - 499, 0);
        logonly("allocating moves to go time control\n");
    } else {
        alloctime = timeleft / 30 + increment;
        logonly("allocating general time left control\n");
    }
    // Whatever the rule, a side with a clock keeps its safety margin on it.
    if (timeleft > 0) {
        alloctime = withinclock(alloctime, timeleft);
        available = std::min(available, timeleft);
    }
    firstalloctime = firstbudget(alloctime, available);
}

void cClock::startsearchtimer(unsigned side, unsigned mode, bool) {
    allocatemovetime(side, mode);
    logonly("allocated ", alloctime, "ms for the move\n");
    start();
    starttime = startmark;
    stoptime = starttime + alloctime;
    firststoptime = starttime + firstalloctime;
    if (depth > MaxPly) depth = MaxPly;
    logonly("starting timer starttime ", starttime, " movetime ", alloctime, " stoptime ", stoptime,
            " depth ", depth);
}

void cClock::adjustforphit() {
    const std::int64_t extra = alloctime * 125 / 100 - alloctime;
    std::cout << "adjusting time for phit "
              << " alloctime = " << alloctime << " 25% more " << extra << "\n";
    std::cout << "had been pondering for " << pondered;
    alloctime = alloctime > pondered ? alloctime - pondered : extra - 1;
    if (alloctime < extra) alloctime = extra;
    std::cout << " new alloctime " << alloctime << "\n" << std::flush;
}
