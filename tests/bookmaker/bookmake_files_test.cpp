// How the book maker treats book files: adding to them, merging into them, never losing them, and
// the book read back by the engine's reader.
#include "bookmake_helpers.h"

#include <limits>
#include <map>

#include "alloccount.h"
#include "board/legal.h"
#include "otheruser.h"
#include "platform/buildvariant.h"

using namespace bookmaketest;

namespace {
// Records of an older book: 1.e4 twice (a duplicate pair stays two records) and another position.
std::vector<S_bookentry> oldbook() {
    const auto e4 = replay({"e4"});
    return {record(e4[0].key, e4[0].move, 5), record(e4[0].key, e4[0].move, 0), record(0x1234, 0x0143, 3)};
}
} // namespace

class BookmakeFiles : public BookmakeDir {};

TEST_F(BookmakeFiles, WithoutAppendRecordsGoAfterTheFileContents) {
    writefile("games.pgn", "1. e4 e5 *\n1. d4 *\n");
    const std::vector<std::string> words = {"-p", "games.pgn", "-o", "book.bin"};
    ASSERT_EQ(runmaker(words).status, 0);
    ASSERT_EQ(runmaker(words).status, 0);
    const auto once = replay({"e4", "e5"});
    const auto d4 = replay({"d4"});
    const std::vector<S_bookentry> run = {once[0], once[1], d4[0]};
    std::vector<S_bookentry> twice = run;
    twice.insert(twice.end(), run.begin(), run.end());
    EXPECT_EQ(describe(readrecords("book.bin")), describe(twice));
    EXPECT_EQ(readfile("book.bin").size(), 6 * BookRecordSize);
}

TEST_F(BookmakeFiles, AddingToAFileOfPartialRecordsIsRefused) {
    writefile("games.pgn", "1. e4 e5 *\n");
    const std::string partial(25, 'x');
    writefile("book.bin", partial);
    const sRun run = runmaker({"-p", "games.pgn", "-o", "book.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("\n refused: book.bin is 25 bytes"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("found"), std::string::npos) << run.output;
    EXPECT_EQ(readfile("book.bin"), partial);
}

TEST_F(BookmakeFiles, AppendMergesIntoTheExistingBookAfterItsRecords) {
    writefile("games.pgn", "1. e4 e5 *\n");
    const auto line = replay({"e4", "e5"});
    const struct {
        std::vector<std::string> words;
        const char* target;
    } cases[] = {
        {{"-p", "games.pgn", "-a", "-e", "old.bin", "-o", "other.bin"}, "old.bin"},
        {{"-p", "games.pgn", "-a", "-o", "old.bin"}, "old.bin"},
        {{"-p", "games.pgn", "-a"}, "default.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        writerecords(c.target, oldbook());
        const sRun run = runmaker(c.words);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("\n read in 3 book entries from ") + c.target + "\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("\n found 4 entries \ntrimmed to 4 entries "), std::string::npos)
            << run.output;
        // The new sighting of 1.e4 counts on the first of the two old records; nothing else merges.
        auto expected = oldbook();
        expected[0].count = 6;
        expected.push_back(line[1]);
        EXPECT_EQ(describe(readrecords(c.target)), describe(expected));
        EXPECT_FALSE(std::filesystem::exists("other.bin"));
        EXPECT_FALSE(std::filesystem::exists(booktemppath(c.target)));
        std::filesystem::remove(c.target);
    }
}

TEST_F(BookmakeFiles, AppendFiltersTheMergedBookAndCountsSaturate) {
    writefile("games.pgn", "1. e4 e5 *\n");
    auto old = oldbook();
    old[0].count = std::numeric_limits<std::int32_t>::max();
    writerecords("old.bin", old);
    const sRun run = runmaker({"-p", "games.pgn", "-a", "-e", "old.bin", "-c", "3"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\ntrimmed to 2 entries "), std::string::npos) << run.output;
    EXPECT_EQ(describe(readrecords("old.bin")), describe({old[0], old[2]}));
    EXPECT_EQ(readfile("old.bin").size(), 2 * BookRecordSize);
}

TEST_F(BookmakeFiles, AppendToAMissingBookCreatesIt) {
    writefile("games.pgn", "1. e4 e5 *\n");
    const sRun run = runmaker({"-p", "games.pgn", "-a", "-e", "new.bin"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("\nno current book -> new.bin\n"), std::string::npos) << run.output;
    EXPECT_EQ(describe(readrecords("new.bin")), describe(replay({"e4", "e5"})));
}

TEST_F(BookmakeFiles, AFailedWriteLeavesTheBookAsItWas) {
    writefile("games.pgn", "1. e4 e5 *\n");
    const struct {
        std::vector<std::string> words;
    } cases[] = {
        {{"-p", "games.pgn", "-o", "book.bin"}},
        {{"-p", "games.pgn", "-a", "-e", "book.bin"}},
    };
    for (const auto& c : cases) {
        writerecords("book.bin", oldbook());
        const std::string before = readfile("book.bin");
        // The temporary file cannot be made: its path is taken by a directory.
        std::filesystem::create_directory(booktemppath("book.bin"));
        const sRun run = runmaker(c.words);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("\n book file book.bin could not be written; it is left as it was "),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(readfile("book.bin"), before);
        EXPECT_TRUE(std::filesystem::is_directory(booktemppath("book.bin")));
        std::filesystem::remove(booktemppath("book.bin"));
    }
    // An output below a path that is a file, not a directory.
    writefile("blocker", "");
    const sRun run = runmaker({"-p", "games.pgn", "-o", "blocker/book.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("could not be written"), std::string::npos) << run.output;
    EXPECT_EQ(readfile("blocker"), "");
}

TEST_F(BookmakeFiles, ABookThatCannotBeReadOrHeldFailsTheRunAndIsLeftAsItWas) {
    // 240,000 bytes of records, with memory for no array larger than 200,000 bytes.
    writerecords("big.bin", std::vector<S_bookentry>(10000, oldbook()[2]));
    std::vector<S_bookentry> records;
    {
        alloccount::cLimit limit(200000);
        EXPECT_TRUE(readbookrecords("big.bin", records) == eBookread::Failed);
    }
    records.clear();
    EXPECT_TRUE(readbookrecords("big.bin", records) == eBookread::Read);
    EXPECT_EQ(records.size(), 10000u);
    // The run that would merge into such a book fails and leaves it alone.
    writefile("games.pgn", "1. e4 e5 *\n");
    std::filesystem::create_directory("folder.bin");
    const sRun run = runmaker({"-p", "games.pgn", "-a", "-e", "folder.bin"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("\n cannot read book file folder.bin; it is left as it was "),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_directory("folder.bin"));
}

TEST_F(BookmakeFiles, TheInputIsNeverAnOutput) {
    const std::string pgn = "1. e4 e5 *\n";
    std::filesystem::create_directory("sub");
    struct Case {
        const char* pgnname;
        std::vector<std::string> words;
    };
    std::vector<Case> cases = {
        {"games.pgn", {"-o", "games.pgn"}},       {"games.pgn", {"-o", "./sub/../games.pgn"}},
        {"games.pgn", {"-a", "-e", "games.pgn"}}, {"games.pgn", {"-a", "-o", "games.pgn"}},
        {"book.bin.tmp", {"-o", "book.bin"}},
    };
    // POSIX only: the Windows build's C++ library makes no symbolic links.
    if (!WindowsBuild) {
        std::filesystem::create_symlink("games.pgn", "link.bin");
        cases.push_back({"games.pgn", {"-o", "link.bin"}});
    }
    for (const auto& c : cases) {
        writefile(c.pgnname, pgn);
        std::vector<std::string> words = {"-p", c.pgnname};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const sRun run = runmaker(words);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(" is the PGN input file "), std::string::npos) << run.output;
        EXPECT_EQ(readfile(c.pgnname), pgn);
        EXPECT_FALSE(std::filesystem::exists("book.bin"));
    }
}

TEST_F(BookmakeFiles, TheEngineReaderFindsLegalMovesInTheBook) {
    writefile("games.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 *\n"
                           "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 *\n"
                           "1. d4 Nf6 2. c4 e6 3. Nc3 Bb4 4. e3 O-O 5. Bd3 d5 *\n");
    ASSERT_EQ(runmaker({"-p", "games.pgn", "-o", "book.bin"}).status, 0);
    cBookread reader;
    reader.bookname = "book.bin";
    reader.setbookuse(true);
    const std::string loaded = captured([&] { reader.init_book(); });
    EXPECT_NE(loaded.find("num book entries 29"), std::string::npos) << loaded;

    static cMovelist list;
    for (const char* opening :
         {"", "e4", "e4 e5", "e4 c5 Nf3", "d4 Nf6 c4 e6 Nc3", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4"}) {
        cBoard board;
        cMaterial material;
        cHistory history;
        setepdposition(startfen, board, material, history);
        for (const std::string& san : splitwords(opening)) {
            board.ply = 0;
            tMove m = santomove(san, board, material);
            ASSERT_NE(m, NullMove) << san;
            makemove(board, material, history, m);
        }
        for (int probe = 0; probe < 8; ++probe) {
            tMove move = NullMove;
            ASSERT_TRUE(reader.bookmove(board.key, move)) << opening;
            board.ply = 0;
            EXPECT_TRUE(islegalmove(board, material, history, list, move))
                << opening << ": " << printmove(move);
        }
    }
}

namespace {
namespace fs = std::filesystem;

// A path's kind with its permission bits, and its bytes when it is a file or its target when it is a
// symbolic link.
struct sFileState {
    std::string form;
    std::string bytes;
};

// Everything below the working directory.
std::map<std::string, sFileState> snapshot() {
    std::map<std::string, sFileState> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
        const fs::file_status status = entry.symlink_status();
        std::ostringstream form;
        form << static_cast<int>(status.type()) << ' ' << std::oct
             << static_cast<unsigned>(status.permissions());
        sFileState& state = files[entry.path().generic_string()];
        state.form = form.str();
        if (fs::is_regular_file(status)) state.bytes = readfile(entry.path().string());
        if (fs::is_symlink(status)) state.bytes = fs::read_symlink(entry.path()).string();
    }
    return files;
}

std::string changes(const std::map<std::string, sFileState>& before,
                    const std::map<std::string, sFileState>& after) {
    std::string changed;
    for (const auto& [name, state] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            changed += " removed " + name;
            continue;
        }
        if (now->second.form != state.form) changed += " mode of " + name;
        if (now->second.bytes != state.bytes) changed += " bytes of " + name;
    }
    for (const auto& [name, state] : after)
        if (!before.count(name)) changed += " added " + name;
    return changed;
}

void setwritable(const fs::path& name, bool writable) {
    fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    writable ? fs::perm_options::add : fs::perm_options::remove);
}

enum class eLock { None, Book, Folder };
// Who runs the maker: this process, or a user other than book.bin's owner who may write it through
// the book's group.
enum class eRunner { Self, GroupMember };

struct sFileForm {
    const char* name;
    std::vector<std::string> words;
    std::string message; // what the run prints about its failure, or about the book it wrote
    int status = 1;
    eLock lock = eLock::None;
    fs::perms mode = fs::perms::unknown; // book.bin's permission bits, when the case sets them
    eRunner runner = eRunner::Self;
    // For a book named through a symbolic link: that name on the command line, and the file the run
    // writes, which must end up as the same run naming that file gives it.
    const char* link = nullptr;
    const char* written = "book.bin";
};

// A case by its name in the test's output.
void PrintTo(const sFileForm& c, std::ostream* out) { *out << c.name; }

constexpr fs::perms Mode0600 = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms Mode0640 = Mode0600 | fs::perms::group_read;
constexpr fs::perms Mode0464 =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read;

// What the runs that succeed print: the games give 6 entries, and merged into book.bin's 3 records
// the sighting of 1.e4 counts on its first record.
const std::string Added = "\n found 6 entries \ntrimmed to 6 entries ";
std::string mergedfrom(const std::string& name) {
    return "\n read in 3 book entries from " + name + "\n\n found 8 entries \ntrimmed to 8 entries ";
}
const std::string Merged = mergedfrom("book.bin");
const std::string Refusedodd =
    "\n refused: odd.bin is 79 bytes, not a whole number of book records; not adding to it ";
const std::string Refusedreadonly = "\n refused: book.bin is not writable; it is left as it was ";
const std::string Refusedtaken =
    "\n book file taken/book.bin could not be written; it is left as it was "
    "\n taken/book.bin.tmp is in the way of the new book; move it away and run again ";

// Fixture of every form: games.pgn, a book (book.bin, and locked/book.bin inside a folder), a book
// with a partial last record (odd.bin), a folder in the place of a book (folder.bin) and of a PGN
// file (pgn.dir), a file where the new book would be written first (taken/book.bin.tmp), and symbolic
// links: link.bin to book.bin, links/chain.bin to ../link.bin, fresh.bin to new.bin (not there),
// oddlink.bin to odd.bin, takenlink.bin to taken/book.bin, and loop.bin and loopback.bin to each other.
// A run that fails leaves every file and link as it was; one that succeeds changes the bytes of the
// book it writes (book.bin unless the case names another) and nothing else.
const sFileForm fileforms[] = {
    {"MissingPgnMerging", {"-p", "missing.pgn", "-a", "-e", "book.bin"}, "\nNo missing.pgn found !!"},
    {"MissingPgnMergingWithCount",
     {"-p", "missing.pgn", "-a", "-e", "book.bin", "-c", "3"},
     "\nNo missing.pgn found !!"},
    {"MissingPgnMergingWithDepth",
     {"-p", "missing.pgn", "-a", "-e", "book.bin", "-d", "2"},
     "\nNo missing.pgn found !!"},
    {"MissingPgnAdding", {"-p", "missing.pgn", "-o", "book.bin", "-c", "3"}, "\nNo missing.pgn found !!"},
    {"MissingPgnAndMissingBook",
     {"-p", "missing.pgn", "-a", "-e", "absent.bin"},
     "\nno current book -> absent.bin\n\nNo missing.pgn found !!"},
    // The Windows library does not open a folder as a file at all.
    {"PgnThatCannotBeRead",
     {"-p", "pgn.dir", "-a", "-e", "book.bin"},
     WindowsBuild ? "\nNo pgn.dir found !!" : "\n error reading pgn.dir; no book written "},
    {"BookThatCannotBeRead",
     {"-p", "games.pgn", "-a", "-e", "folder.bin"},
     "\n cannot read book file folder.bin; it is left as it was "},
    {"PartialRecordAdding", {"-p", "games.pgn", "-o", "odd.bin"}, Refusedodd},
    {"PartialRecordMerging", {"-p", "games.pgn", "-a", "-e", "odd.bin"}, Refusedodd},
    {"ReadOnlyBookMerging", {"-p", "games.pgn", "-a", "-e", "book.bin"}, Refusedreadonly, 1, eLock::Book},
    {"ReadOnlyBookAdding", {"-p", "games.pgn", "-o", "book.bin"}, Refusedreadonly, 1, eLock::Book},
    {"TemporaryPathTaken", {"-p", "games.pgn", "-a", "-e", "taken/book.bin"}, Refusedtaken},
    {"UnwritableFolder",
     {"-p", "games.pgn", "-a", "-e", "locked/book.bin"},
     "\n book file locked/book.bin could not be written; it is left as it was ",
     1,
     eLock::Folder},
    // Rewritten books keep their permission bits.
    {"PrivateBookMerging", {"-p", "games.pgn", "-a", "-e", "book.bin"}, Merged, 0, eLock::None, Mode0600},
    {"PrivateBookAdding", {"-p", "games.pgn", "-o", "book.bin"}, Added, 0, eLock::None, Mode0600},
    {"GroupReadableBookMerging",
     {"-p", "games.pgn", "-a", "-e", "book.bin"},
     Merged,
     0,
     eLock::None,
     Mode0640},
    {"GroupReadableBookAdding", {"-p", "games.pgn", "-o", "book.bin"}, Added, 0, eLock::None, Mode0640},
    // A book its owner may not write, written by a member of its group.
    {"GroupWritableBookMerging",
     {"-p", "games.pgn", "-a", "-e", "book.bin"},
     Merged,
     0,
     eLock::None,
     Mode0464,
     eRunner::GroupMember},
    {"GroupWritableBookAdding",
     {"-p", "games.pgn", "-o", "book.bin"},
     Added,
     0,
     eLock::None,
     Mode0464,
     eRunner::GroupMember},
    // Through symbolic links the run writes the file they lead to, by the rules of that file.
    {.name = "LinkAdding",
     .words = {"-p", "games.pgn", "-o", "link.bin"},
     .message = Added,
     .status = 0,
     .link = "link.bin"},
    {.name = "LinkMerging",
     .words = {"-p", "games.pgn", "-a", "-e", "link.bin"},
     .message = mergedfrom("link.bin"),
     .status = 0,
     .link = "link.bin"},
    {.name = "LinkMergingIntoTheOutputFile",
     .words = {"-p", "games.pgn", "-a", "-o", "link.bin"},
     .message = mergedfrom("link.bin"),
     .status = 0,
     .link = "link.bin"},
    {.name = "ChainAdding",
     .words = {"-p", "games.pgn", "-o", "links/chain.bin"},
     .message = Added,
     .status = 0,
     .link = "links/chain.bin"},
    {.name = "ChainMerging",
     .words = {"-p", "games.pgn", "-a", "-e", "links/chain.bin"},
     .message = mergedfrom("links/chain.bin"),
     .status = 0,
     .link = "links/chain.bin"},
    {.name = "LinkToAMissingFileAdding",
     .words = {"-p", "games.pgn", "-o", "fresh.bin"},
     .message = Added,
     .status = 0,
     .link = "fresh.bin",
     .written = "new.bin"},
    {.name = "LinkToAMissingFileMerging",
     .words = {"-p", "games.pgn", "-a", "-e", "fresh.bin"},
     .message = "\nno current book -> fresh.bin\n" + Added,
     .status = 0,
     .link = "fresh.bin",
     .written = "new.bin"},
    {.name = "PrivateBookThroughLink",
     .words = {"-p", "games.pgn", "-a", "-e", "link.bin"},
     .message = mergedfrom("link.bin"),
     .status = 0,
     .mode = Mode0600,
     .link = "link.bin"},
    {.name = "ReadOnlyBookThroughLink",
     .words = {"-p", "games.pgn", "-o", "link.bin"},
     .message = Refusedreadonly,
     .lock = eLock::Book,
     .link = "link.bin"},
    {.name = "PartialRecordThroughLink",
     .words = {"-p", "games.pgn", "-a", "-e", "oddlink.bin"},
     .message = Refusedodd,
     .link = "oddlink.bin"},
    {.name = "TemporaryPathTakenThroughLink",
     .words = {"-p", "games.pgn", "-o", "takenlink.bin"},
     .message = Refusedtaken,
     .link = "takenlink.bin"},
    {.name = "LinkLoop",
     .words = {"-p", "games.pgn", "-a", "-e", "loop.bin"},
     .message = "\n refused: loop.bin is a symbolic link that leads to no file (a loop, more than 40 links "
                "in a row, or a link that cannot be read); it is left as it was ",
     .link = "loop.bin"},
};

// Makes every form of the fixture in the working directory, with the case's permission bits on
// book.bin; false when this system made no symbolic link.
bool makeforms(const sFileForm& c) {
    writefile("games.pgn", "1. e4 e5 2. Nf3 Nc6 *\n1. d4 d5 *\n");
    // Counts 5, 0 and 3: -c 3 would drop a record, -d 2 would change nothing.
    writerecords("book.bin", oldbook());
    writefile("odd.bin", readfile("book.bin") + "partial");
    fs::create_directories("folder.bin");
    fs::create_directories("pgn.dir");
    fs::create_directories("taken");
    writerecords("taken/book.bin", oldbook());
    writefile("taken/book.bin.tmp", "not the maker's");
    fs::create_directories("locked");
    writerecords("locked/book.bin", oldbook());
    fs::create_directories("links");
    bool linked = true;
    for (const auto& [name, target] : {std::pair{"link.bin", "book.bin"},
                                       {"links/chain.bin", "../link.bin"},
                                       {"fresh.bin", "new.bin"},
                                       {"oddlink.bin", "odd.bin"},
                                       {"takenlink.bin", "taken/book.bin"},
                                       {"loop.bin", "loopback.bin"},
                                       {"loopback.bin", "loop.bin"}}) {
        std::error_code error;
        fs::create_symlink(target, name, error);
        linked = linked && !error;
    }
    if (c.mode != fs::perms::unknown) fs::permissions("book.bin", c.mode);
    if (c.lock == eLock::Book) setwritable("book.bin", false);
    return linked;
}

// The bytes of the file a run through a link wrote, as the same run naming that file gives them in a
// fresh copy of the fixture.
std::string plainrun(const sFileForm& c) {
    std::vector<std::string> words = c.words;
    std::replace(words.begin(), words.end(), std::string(c.link), std::string(c.written));
    const fs::path previous = fs::current_path();
    fs::create_directory("plain");
    fs::current_path("plain");
    makeforms(c);
    const sRun run = runmaker(words);
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string bytes = readfile(c.written);
    fs::current_path(previous);
    return bytes;
}
} // namespace

class BookmakeFileForm : public BookmakeDir, public ::testing::WithParamInterface<sFileForm> {
  protected:
    void TearDown() override {
        // Locked files and folders could not be removed otherwise.
        std::error_code error;
        for (const fs::path& name : {fs::path("book.bin"), fs::path("locked")})
            if (fs::exists(name, error)) setwritable(name, true);
        BookmakeDir::TearDown();
    }
};

TEST_P(BookmakeFileForm, AFailedRunChangesNothingAndARewriteOnlyTheBooksRecords) {
    const sFileForm& c = GetParam();
    otheruser::sUser groupmember;
    if (c.runner == eRunner::GroupMember) {
        std::string whynot;
        if (!otheruser::find(groupmember, whynot))
            GTEST_SKIP() << "needs a run as a user other than the book's owner: " << whynot;
    }
    if (!makeforms(c) && c.link) GTEST_SKIP() << "this system makes no symbolic links";
    if (c.lock == eLock::Folder) {
        setwritable("locked", false);
        const bool created = std::ofstream("locked/probe").is_open();
        if (created) {
            fs::remove("locked/probe");
            GTEST_SKIP() << "this process can create files in a folder without write permission (it "
                            "runs with administrator rights, or the file system has no mode bits), "
                            "so no folder here is unwritable";
        }
    }
    if (c.runner == eRunner::GroupMember) {
        // The book stays this process's, in the other user's group; the folder takes the new book.
        ASSERT_TRUE(otheruser::setgroup("book.bin", groupmember.gid));
        fs::permissions(".", fs::perms::all);
    }
    const auto before = snapshot();
    sRun run;
    if (c.runner == eRunner::GroupMember) {
        const otheruser::sResult result = otheruser::run(groupmember, [&](std::string& output) {
            const sRun inchild = runmaker(c.words);
            output = inchild.output;
            return inchild.status;
        });
        run = {result.status, result.output};
    } else {
        run = runmaker(c.words);
    }
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    const std::string written = std::string("./") + c.written;
    const std::string change = before.count(written) ? " bytes of " + written : " added " + written;
    EXPECT_EQ(changes(before, snapshot()), c.status == 0 ? change : "") << run.output;
    if (c.status == 0 && c.link) {
        EXPECT_TRUE(readfile(c.written) == plainrun(c)) << c.written << " differs from a run naming it";
    } else if (c.status == 0) {
        EXPECT_EQ(readrecords("book.bin").size(), c.message == Merged ? 8u : 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BookmakeFileForm, ::testing::ValuesIn(fileforms),
                         [](const ::testing::TestParamInfo<sFileForm>& info) { return info.param.name; });
