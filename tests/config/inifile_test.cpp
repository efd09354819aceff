// The initialisation file applied to a searcher: every key and its target, the rules of a line,
// Windows line ends, the table-size range, files that cannot be read, and the log switch.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/log.h"
#include "board/strutil.h"
#include "inisetup.h"
#include "platform/buildstamp.h"
#include "platform/buildvariant.h"

namespace fs = std::filesystem;

namespace {
using Reader = int (*)(const cSearcher&);
// Pairs a key, written with the trailing blank a line must carry, with a reader that returns the
// value the key should set.
struct KeyTarget {
    const char* key;
    Reader read;
};

// Number keys: each reader returns a process-wide cEval weight or a searcher field.
const KeyTarget numberkeys[] = {
    {"psrtuctdoubledopen ", [](const cSearcher&) { return cEval::doubledopen; }},
    {"psrtuctdoubledend ", [](const cSearcher&) { return cEval::doubledend; }},
    {"psrtuctisolatedopen ", [](const cSearcher&) { return cEval::isolatedopen; }},
    {"psrtuctisolatedend ", [](const cSearcher&) { return cEval::isolatedend; }},
    {"psrtuctopenfileopen ", [](const cSearcher&) { return cEval::openfileopen; }},
    {"psrtuctopenfileend ", [](const cSearcher&) { return cEval::openfileend; }},
    {"psrtuctpasseropen ", [](const cSearcher&) { return cEval::passeropen; }},
    {"psrtuctpasserend ", [](const cSearcher&) { return cEval::passerend; }},
    {"rookopenfile ", [](const cSearcher&) { return cEval::rookopenfile; }},
    {"rooksemiopenfile ", [](const cSearcher&) { return cEval::rooksemiopenfile; }},
    {"rookseventhrank ", [](const cSearcher&) { return cEval::rookseventhrank; }},
    {"queenseventhrank ", [](const cSearcher&) { return cEval::queenseventhrank; }},
    {"mobbishopmobmin ", [](const cSearcher&) { return cEval::bishopmobmin; }},
    {"mobbishopmobmax ", [](const cSearcher&) { return cEval::bishopmobmax; }},
    {"mobknightmobmin ", [](const cSearcher&) { return cEval::knightmobmin; }},
    {"mobknightmobmax ", [](const cSearcher&) { return cEval::knightmobmax; }},
    {"mobrookmobmin ", [](const cSearcher&) { return cEval::rookmobmin; }},
    {"mobrookmobmax ", [](const cSearcher&) { return cEval::rookmobmax; }},
    {"mobqueenmobmin ", [](const cSearcher&) { return cEval::queenmobmin; }},
    {"mobqueenmobmax ", [](const cSearcher&) { return cEval::queenmobmax; }},
    {"mobpin ", [](const cSearcher&) { return cEval::pin; }},
    {"devminordev ", [](const cSearcher&) { return cEval::minordev; }},
    {"devmajorsoon ", [](const cSearcher&) { return cEval::majorsoon; }},
    {"blotrR ", [](const cSearcher&) { return cEval::trR; }},
    {"blotrB ", [](const cSearcher&) { return cEval::trB; }},
    {"blotrP ", [](const cSearcher&) { return cEval::trP; }},
    {"searchnullredfact ", [](const cSearcher& s) { return s.nullredfact; }},
    {"searchaspwindow ", [](const cSearcher& s) { return s.aspwindow; }},
};

// Switch keys: each reader turns the flag into 0 or 1 so it can be compared as a number.
const KeyTarget switchkeys[] = {
    {"searchusehash ", [](const cSearcher& s) { return int{s.usehash}; }},
    {"searchdonull ", [](const cSearcher& s) { return int{s.donull}; }},
    {"searchpvs ", [](const cSearcher& s) { return int{s.pvs}; }},
    {"histab ", [](const cSearcher& s) { return int{s.movelist.usehistab}; }},
    {"searchaspiration ", [](const cSearcher& s) { return int{s.aspiration}; }},
    {"ordermvvlva ", [](const cSearcher& s) { return int{s.movelist.usemvvlva}; }},
    {"orderkiller ", [](const cSearcher& s) { return int{s.movelist.usekiller}; }},
    {"orderhashmove ", [](const cSearcher& s) { return int{s.movelist.usehashmove}; }},
    {"ordermatekiller ", [](const cSearcher& s) { return int{s.movelist.usematekiller}; }},
    {"evoptdevelopment ", [](const cSearcher& s) { return int{s.evaluator.evaldevelopment}; }},
    {"evoptblocked ", [](const cSearcher& s) { return int{s.evaluator.evalblocked}; }},
    {"evoptknights ", [](const cSearcher& s) { return int{s.evaluator.evalknights}; }},
    {"evoptbishops ", [](const cSearcher& s) { return int{s.evaluator.evalbishops}; }},
    {"evoptrooks ", [](const cSearcher& s) { return int{s.evaluator.evalrooks}; }},
    {"evoptqueens ", [](const cSearcher& s) { return int{s.evaluator.evalqueens}; }},
    {"evoptpawns ", [](const cSearcher& s) { return int{s.evaluator.evalpawns}; }},
    {"evoptpsqt ", [](const cSearcher& s) { return int{s.evaluator.evalpsqt}; }},
};

TEST_F(IniTest, EveryKeyReachesItsOwnTarget) {
    // Distinct numbers and every switch turned off: two keys wired to one target would leave the
    // other target at its default.
    std::vector<std::string> lines;
    // Values 1001, 1008, 1015 and so on are all distinct, so a key that sets the wrong target
    // shows up as a mismatch.
    for (std::size_t i = 0; i < std::size(numberkeys); ++i)
        lines.push_back(numberkeys[i].key + std::to_string(1001 + 7 * static_cast<int>(i)));
    for (const KeyTarget& k : switchkeys)
        lines.push_back(std::string(k.key) + "false");
    // Well-formed lines print nothing.
    EXPECT_EQ(process(lines), "");
    for (std::size_t i = 0; i < std::size(numberkeys); ++i)
        EXPECT_EQ(numberkeys[i].read(*s), 1001 + 7 * static_cast<int>(i)) << numberkeys[i].key;
    for (const KeyTarget& k : switchkeys)
        EXPECT_EQ(k.read(*s), 0) << k.key;

    // And each switch back on by its own line.
    std::vector<std::string> on;
    // Turning every switch back on shows that the text true is read as well as false, since a key
    // that was ignored would not pass both checks.
    for (const KeyTarget& k : switchkeys)
        on.push_back(std::string(k.key) + "true");
    process(on);
    for (const KeyTarget& k : switchkeys)
        EXPECT_EQ(k.read(*s), 1) << k.key;
}

// Each reader returns its target as text, so one LineCase table can hold numbers, switches, names
// and the log state.
std::string rookopenfile(const cSearcher&) { return std::to_string(cEval::rookopenfile); }
std::string knightmobfirst(const cSearcher&) { return std::to_string(cEval::knightmob[0]); }
std::string pvs(const cSearcher& s) { return s.pvs ? "true" : "false"; }
std::string usebook(const cSearcher& s) { return s.bookread.usebook ? "on" : "off"; }
std::string bookname(const cSearcher& s) { return "[" + s.bookread.bookname + "]"; }
std::string logswitch(const cSearcher&) { return logger.on ? "on" : "off"; }

// One case: lines separated by line feeds, the reader to check, the text it must give back, and
// what processing must print.
struct LineCase {
    const char* lines; // separated by line feeds
    std::string (*read)(const cSearcher&);
    const char* expected;
    const char* printed;
};

// From the defaults: rookopenfile 8, searchpvs true, book off with no name, log off.
const LineCase linecases[] = {
    {"rookopenfile 12", rookopenfile, "12", ""},
    {"rookopenfile 12abc", rookopenfile, "12", ""},
    {"rookopenfile abc", rookopenfile, "0", ""},
    {"rookopenfile \t -7", rookopenfile, "-7", ""},
    {"rookopenfile", rookopenfile, "8", ""},
    {"rookopenfile12", rookopenfile, "8", ""},
    {"some words rookopenfile 12", rookopenfile, "12", ""},
    {"rookopenfile 12 # a comment", rookopenfile, "8", ""},
    {"# rookopenfile 12", rookopenfile, "8", ""},
    {"rookopenfile 3\n\nno key here\nrookopenfile 5", rookopenfile, "5", ""},
    {"mobknightmobmin -64", knightmobfirst, "-64", ""},
    {"searchpvs false\nsearchpvs true", pvs, "true", ""},
    {"searchpvs  true", pvs, "false", ""},
    {"searchpvs true ", pvs, "false", ""},
    {"searchpvs True", pvs, "false", ""},
    {"searchpvs ", pvs, "false", ""},
    {"searchpvs", pvs, "true", ""},
    // The first key in table order decides, wherever it stands in the line.
    {"searchpvs false rookopenfile 12", rookopenfile, "12", ""},
    {"searchpvs false rookopenfile 12", pvs, "true", ""},
    {"bookname  two words.bin ", bookname, "[ two words.bin ]", ""},
    {"book on\nbookname big book 2.bin", usebook, "off", ""},
    {"book on\nbookname big book 2.bin", bookname, "[]", ""},
    {"book on", usebook, "off", "book file [] was not found\n"},
    {"book on\nbookname absent.bin", usebook, "off", "book file [absent.bin] was not found\n"},
    {"book On\nbookname absent.bin", usebook, "off", ""},
    {"log off", logswitch, "off", ""},
    {"log On", logswitch, "off", ""},
};

// Each case runs on a fresh searcher so switches and book settings start at their defaults.
TEST_F(IniTest, LineRules) {
    for (const LineCase& c : linecases) {
        SCOPED_TRACE(c.lines);
        // Saves the process-wide weights at the start of each case and restores them at the end of
        // the iteration, so one case's weights cannot leak into the next.
        EvalWeights restore;
        s = std::make_unique<cSearcher>();
        std::vector<std::string> lines;
        // Splits on line feeds, so a single case can hold several lines, including empty ones.
        stringsplitter(c.lines, '\n', lines);
        EXPECT_EQ(process(lines), c.printed);
        EXPECT_EQ(c.read(*s), c.expected);
    }
}

TEST_F(IniTest, WindowsLineEndsChangeNothing) {
    // Three default records encoded back to back make the 72-byte file that the read reports.
    std::vector<S_bookentry> records(3);
    std::string bookbytes(3 * BookRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i)
        encodebookentry(records[i], reinterpret_cast<unsigned char*>(&bookbytes[i * BookRecordSize]));
    const std::string book = scratch.write("my.bin", bookbytes);
    // donull is cleared first, so the searchdonull true line has a visible effect.
    s->donull = false;
    // Every line ends in a carriage return and line feed; the values still read correctly even
    // though a trailing blank after true is refused, as the LineRules cases show.
    const std::string ini =
        scratch.write("crlf.ini", "rookopenfile 12\r\nsearchpvs false\r\nsearchdonull true\r\n"
                                  "evoptpawns false\r\nbook on\r\nbookname " +
                                      book + "\r\n");
    // The book loads, which shows the carriage return was removed from the book name before the
    // file was opened.
    EXPECT_EQ(read(ini), "book file size 72\nnum book entries 3\nread in 3 entries into internal store\n");
    EXPECT_EQ(cEval::rookopenfile, 12);
    EXPECT_FALSE(s->pvs);
    EXPECT_TRUE(s->donull);
    EXPECT_FALSE(s->evaluator.evalpawns);
    EXPECT_TRUE(s->bookread.usebook);
    EXPECT_EQ(s->bookread.bookname, book);
    EXPECT_EQ(s->bookread.entries.size(), 3u);
}

TEST_F(IniTest, TableSizeIsKeptBetween16And1024Megabytes) {
    // No memory may be had, so the line only reports the size it asked for and keeps the table. The
    // Windows build has no "tablehash " key: there the line is silent and the table keeps 64 MB.
    const struct {
        const char* line;
        unsigned asked;
    } cases[] = {{"tablehash 8", 16},  {"tablehash 4096", 1024}, {"tablehash -1", 1024},
                 {"tablehash 0", 16},  {"tablehash ", 16},       {"tablehash 15", 16},
                 {"tablehash 17", 17}, {"tablehash 1024", 1024}, {"tablehash 1025", 1024}};
    // An allocation limit of 1 makes every request fail, so each line reports the size it asked
    // for and the table stays at 16 MB.
    s->hashtable.alloclimit = 1;
    // The requested size is kept between 16 and 1024: 8, 0 and a blank value give 16, while 4096,
    // 1025 and -1 give 1024.
    for (const auto& c : cases)
        EXPECT_EQ(process({c.line}), IniHasTableSize ? "\n hash table of " + std::to_string(c.asked) +
                                                           " MB could not be had, keeping 16 MB\n"
                                                     : "")
            << c.line;
    EXPECT_EQ(s->hashtable.megabytes, WindowsBuild ? 64u : 16u);
    // Without the blank after the key the line matches no key and prints nothing.
    EXPECT_EQ(process({"tablehash"}), "") << "no blank, no key";
}

TEST_F(IniTest, TableSizeLineRebuildsTheTable) {
    // The Windows build starts with 64 MB and has no "tablehash " key: there the lines change nothing.
    const unsigned start = WindowsBuild ? 64 : 16;
    EXPECT_EQ(s->hashtable.megabytes, start);
    process({"tablehash 32"});
    EXPECT_EQ(s->hashtable.megabytes, IniHasTableSize ? 32u : start);
    process({"tablehash 8"});
    // A request for 8 MB is raised to the 16 MB minimum, and the table is rebuilt at that size.
    EXPECT_EQ(s->hashtable.megabytes, IniHasTableSize ? 16u : start);
}

TEST_F(IniTest, PathThatIsNoReadableFileChangesNothing) {
    // The folder is a path that exists but is not a readable file, and it must be refused just
    // like a missing path.
    fs::create_directories(scratch.path / "folder");
    // The switch is left on with a missing book name: any ini processing would check the book,
    // switch it off and print that the file was not found, so the switch staying on shows nothing
    // ran.
    s->bookread.usebook = true;
    s->bookread.bookname = "absent.bin";
    for (const fs::path& p : {scratch.path / "missing.ini", scratch.path / "folder"}) {
        // Nothing at all runs: the book would report itself missing.
        EXPECT_EQ(read(p.string()), "\n ini file not found \n") << p;
        EXPECT_TRUE(s->bookread.usebook);
    }
}

TEST_F(IniTest, EmptyOrCommentOnlyFileStillRebuildsTheTables) {
    // Both an empty file and a file of comments only go through the full read path.
    for (const char* content : {"", "# nothing\n#rookopenfile 12\n"}) {
        SCOPED_TRACE(content);
        // The weight is set directly here, so knightmob[0] can only reach -64 if reading the file
        // rebuilt the mobility tables.
        cEval::knightmobmin = -64;
        s->bookread.usebook = true;
        s->bookread.bookname = "absent.bin";
        EXPECT_EQ(read(scratch.write("quiet.ini", content)), "book file [absent.bin] was not found\n");
        EXPECT_EQ(cEval::knightmob[0], -64);
        EXPECT_FALSE(s->bookread.usebook);
    }
}

TEST_F(IniTest, ValuesListReadsBackAsAnInitialisationFile) {
    process({"tablehash 32", "rookopenfile -5", "searchpvs false", "evoptpawns false", "searchaspwindow 70"});
    std::string shown;
    {
        StdoutCapture out;
        s->showinivals();
        shown = out.text();
    }
    // An rfind starting at position 0 tests whether the text begins with the heading.
    ASSERT_EQ(shown.rfind("\n ini file values : \n", 0), 0u) << shown;
    // The list also holds values no line set, such as orderkiller true and mobpin 48, which shows
    // it lists every value.
    for (const char* line : {"\nrookopenfile -5\n", "\nsearchpvs false\n", "\nevoptpawns false\n",
                             "\nsearchaspwindow 70\n", "\norderkiller true\n", "\nmobpin 48\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
    // The Windows build lists no "tablehash " line: it has no such key.
    if (IniHasTableSize)
        EXPECT_NE(shown.find("\ntablehash 32\n"), std::string::npos) << shown;
    else
        EXPECT_EQ(shown.find("tablehash"), std::string::npos) << shown;

    // The lines read back set the process-wide weights again, so they are restored afterwards;
    // rookopenfile is reset to 8 first so that reading -5 back must come from the lines.
    EvalWeights restore;
    cEval::rookopenfile = 8;
    auto other = std::make_unique<cSearcher>();
    std::vector<std::string> lines;
    stringsplitter(shown, '\n', lines);
    {
        StdoutCapture quiet;
        // Anything processini prints comes before the list, so the comparison starts at the list
        // heading.
        other->processini(lines);
        other->showinivals();
        EXPECT_EQ(quiet.text().substr(quiet.text().find("\n ini file values")), shown);
    }
}

TEST_F(IniTest, SuppliedNameIsTakenAndSaid) {
    StdoutCapture out;
    // setininame prints the name it was given and keeps it in ininame.
    s->setininame("other.ini");
    EXPECT_EQ(out.text(), "\n reading supplied ini filename : other.ini");
    EXPECT_EQ(s->ininame, "other.ini");
}

TEST_F(IniTest, LogOnStartsTheDatedLogWithOneBanner) {
    const fs::path back = fs::current_path();
    // The dated log file is written in the working directory, so the test moves into the scratch
    // folder and moves back afterwards.
    fs::current_path(scratch.path);
    const bool wason = logger.on;
    // Two log on lines, the second ending in a carriage return, must still leave exactly one
    // banner in the file.
    process({"log on", "log on\r"});
    const bool on = logger.on;
    // The logger and the directory are restored before any assertion, because a failing ASSERT
    // would return early and leave them changed.
    logger.stream.close();
    logger.on = wason;
    fs::current_path(back);

    EXPECT_TRUE(on);
    // The log file is named after builddate().
    std::ifstream log(scratch.path / (std::string(builddate()) + ".log"));
    ASSERT_TRUE(log.is_open());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), std::string("\n***New Log Started ") + builddate() + " " + buildtime() + "***\n");
}
} // namespace
