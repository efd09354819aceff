// The search clock: the time control of the coming search, the budget of one move and the elapsed time.
#pragma once
#include <cstdint>

#include "board/types.h"
#include "platform/clock.h"

class cClock {
  public:
    // Clock readings and times are milliseconds, signed 64-bit so that no wrap can stop or unstop a search.
    std::int64_t startmark = 0;
    std::int64_t stopmark = 0;
    bool running = false;
    bool fixedtime = false;
    bool fixeddepth = false;
    unsigned movespercontrol = 0;
    std::int64_t movetime[2] = {0, 0};
    std::int64_t sessiontime[2] = {0, 0};
    std::int64_t inc[2] = {0, 0};
    unsigned movestogo[2] = {0, 0};
    unsigned depth = MaxPly;
    std::int64_t timepermove = 0;
    std::int64_t starttime = 0;
    std::int64_t stoptime = 0;
    std::int64_t alloctime = 0;
    // The first two iterations stop at a deadline of their own: the budget, but never less than a short
    // floor that the move's own time allows, so that a budget of nothing still lets them finish in any
    // ordinary position while a crowded one cannot hold the move past its clock.
    std::int64_t firstalloctime = 0;
    std::int64_t firststoptime = 0;
    std::int64_t pondered = 0;
    // Where readings come from; tests put a clock of their own here.
    std::int64_t (*now)() = clock_ms;

    void start();
    void stop();
    std::int64_t time_elapsed() const;
    // True once more time than the budget has passed since the search started; stops the timer then.
    bool timeup() { return pastdeadline(stoptime); }
    // The same test against the deadline of the first two iterations.
    bool firsttimeup() { return pastdeadline(firststoptime); }
    void print_time_elapsed() const;

    // Negative times are stored as 0; a side other than cW or cB is ignored.
    void setmovetime(std::int64_t time, unsigned side);
    void setsessiontime(std::int64_t time, unsigned side);
    void setinc(std::int64_t time, unsigned side);
    void setmovestogo(unsigned moves, unsigned side);
    void setdepth(unsigned d) { depth = d < MaxPly ? d : MaxPly; }
    void settimepermove(std::int64_t time);
    void setstarttime(std::int64_t time) { starttime = time; }
    void setstoptime(std::int64_t time) { stoptime = time; }

    void resettimeparam(unsigned side);

    // The limits of the coming search. The front ends apply them as their commands arrive, the tests
    // and the benchmark once per search; each says what it changes besides its own values.
    // Both sides' controls and every limit cleared: resettimeparam for White, then for Black.
    void resetlimits();
    // A depth cap: the search ends after that depth (0 to 47; any other value is no cap). Alone, with no
    // time limit beside it, the search is bounded by its depth only: the budget is infinite.
    void setdepthlimit(unsigned depth, bool alone);
    // A fixed time per move. It takes the place of a game clock's control (no moves to a control, base
    // time or increment) and of a depth cap.
    void settimelimit(std::int64_t ms);
    // The time left on one side's game clock; it ends a depth cap and the fixed-time flag.
    void setclocklimit(std::int64_t timeleft, unsigned side);
    // A game clock's control for both sides: moves to the control (0 for none), base time and increment.
    // It takes the place of a fixed time per move and of a depth cap.
    void setcontrollimit(unsigned moves, std::int64_t base, std::int64_t increment);
    // A search bounded by depth alone, or by a fixed time per move alone, from cleared limits.
    void searchtodepth(unsigned d) {
        resetlimits();
        setdepthlimit(d, true);
    }
    void searchfortime(std::int64_t ms) {
        resetlimits();
        settimelimit(ms);
    }

    void allocatemovetime(unsigned side, unsigned mode);
    void startsearchtimer(unsigned side, unsigned mode, bool ponderhit);
    void adjustforphit();

  private:
    // True once the clock reads past the deadline (a reading of the same clock); stops the timer then.
    bool pastdeadline(std::int64_t deadline);
};
