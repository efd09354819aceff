// Catches what a searcher writes through its report (thinking lines, the poll's answers, perft's
// lines) while the object lives; the searcher writes to standard output again afterwards.
#pragma once
#include <sstream>
#include <string>

#include "search/searcher.h"

class ReportCapture {
  public:
    explicit ReportCapture(cSearcher& s) : searcher(s) { searcher.report = cReport(&buffer); }
    ~ReportCapture() { searcher.report = cReport(); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    std::string text() const { return buffer.str(); }

  private:
    cSearcher& searcher;
    std::ostringstream buffer;
};
