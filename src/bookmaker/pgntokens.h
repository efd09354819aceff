// Splits the movetext of a PGN game into its move and result words.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Walks a movetext and yields, in order, the words that may be moves or a game result. Passed over:
// {...} comments, ';' comments to the end of the line, (...) variations (nested, with their own
// comments), $n glyphs, move numbers "12." and "12...", and "!"/"?" suffixes. An unclosed comment or
// variation runs to the end of the text.
class cPgntokens {
  public:
    explicit cPgntokens(std::string_view movetext) : text(movetext) {}
    // The next word; false at the end of the text.
    bool next(std::string& token);

  private:
    std::string_view text;
    std::size_t pos = 0;

    void skipcomment();
    void skiprestofline();
    void skipvariation();
};

// "1-0", "0-1", "1/2-1/2" or "*".
bool isresulttoken(std::string_view word);
