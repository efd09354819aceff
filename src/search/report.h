// Where a searcher's own lines go: the empty line that opens every search, the thinking line of each
// finished iteration, the input poll's answer to "isready", and the lines of perft and of its suite,
// whose depth it also reads. The default report writes to standard output and reads the depth from
// standard input, as the engine and the test modes need; a report without a stream writes nothing,
// for test programs and benchmarks that want the search without its lines.
#pragma once
#include <cstdint>
#include <iostream>

class cReport {
  public:
    cReport() = default;
    // Writes to the stream; with nullptr nothing is written.
    explicit cReport(std::ostream* stream) : out(stream) {}
    static cReport quiet() { return cReport(nullptr); }

    template <typename T> cReport& operator<<(const T& value) {
        if (out) *out << value;
        return *this;
    }
    // Manipulators: std::endl, std::flush.
    cReport& operator<<(std::ostream& (*manip)(std::ostream&)) {
        if (out) manip(*out);
        return *this;
    }

    // The perft suite's depth: an unsigned decimal number from standard input, the rest of its line
    // left unread; false, with 0, when no number stands there.
    bool readdepth(std::uint64_t& depth);

  private:
    std::ostream* out = &std::cout;
};
