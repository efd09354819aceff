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
    std::int64_t pondered = 0;
    // Where readings come from; tests put a clock of their own here.
    std::int64_t (*now)() = clock_ms;

    void start();
    void stop();
    std::int64_t time_elapsed() const;
    // True once more time than the budget has passed since the search started; stops the timer then.
    bool timeup();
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
    void allocatemovetime(unsigned side, unsigned mode);
    void startsearchtimer(unsigned side, unsigned mode, bool ponderhit);
    void adjustforphit();
};
