#include "bookmaker/bookfile.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t ChunkRecords = 4096;

// Copies a book file into out; false when it cannot be read to its end or holds a partial record.
bool copybook(const std::string& name, std::ofstream& out) {
    std::error_code error;
    if (!fs::is_regular_file(name, error)) return false;
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open()) return false;
    std::vector<char> chunk(ChunkRecords * BookRecordSize);
    std::size_t total = 0;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        total += static_cast<std::size_t>(got);
        if (got > 0 && !out.write(chunk.data(), got)) return false;
        if (in.bad()) return false;
        if (!in) return in.eof() && total % BookRecordSize == 0;
    }
}
} // namespace

eBookread readbookrecords(const std::string& name, std::vector<S_bookentry>& out) {
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (!fs::exists(status)) return eBookread::Missing;
    if (!fs::is_regular_file(status)) return eBookread::Failed;
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open()) return eBookread::Failed;
    // A book too big for this build's memory is a book that cannot be read.
    try {
        std::vector<unsigned char> chunk(ChunkRecords * BookRecordSize);
        for (;;) {
            in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
            const std::size_t records = static_cast<std::size_t>(in.gcount()) / BookRecordSize;
            for (std::size_t i = 0; i < records; ++i)
                out.push_back(decodebookentry(&chunk[i * BookRecordSize]));
            if (in.bad()) return eBookread::Failed;
            if (!in) return in.eof() ? eBookread::Read : eBookread::Failed;
        }
    } catch (const std::bad_alloc&) {
        return eBookread::Failed;
    } catch (const std::length_error&) {
        return eBookread::Failed;
    }
}

std::optional<std::string> booklinkend(const std::string& name) {
    std::string at = name;
    for (int hop = 0;; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
        if (hop == BookLinkHops) return std::nullopt;
        const fs::path to = fs::read_symlink(at, error);
        if (error) return std::nullopt;
        // Joined without folding "..": the system then resolves it as it would through the link.
        // An absolute target replaces the whole path.
        at = (fs::path(at).parent_path() / to).string();
    }
}

std::string booktemppath(const std::string& target) { return target + ".tmp"; }

bool booktempinway(const std::string& target) {
    std::error_code error;
    return fs::exists(fs::symlink_status(booktemppath(target), error));
}

bool replacebookfile(const std::string& target, const std::vector<S_bookentry>& records, bool keepold) {
    const std::string temp = booktemppath(target);
    std::error_code error;
    if (booktempinway(target)) return false;
    bool ok = true;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) return false; // nothing of ours to clean up
        // The new book gets the old one's permission bits before any record is in it, so a private
        // book is never readable by others on its way.
        const fs::file_status old = fs::status(target, error);
        if (!error && fs::is_regular_file(old)) {
            fs::permissions(temp, old.permissions() & fs::perms::all, error);
            ok = !error;
        }
        if (ok && keepold && fs::exists(old)) ok = copybook(target, out);
        std::vector<unsigned char> chunk;
        chunk.reserve(ChunkRecords * BookRecordSize);
        for (std::size_t i = 0; ok && i < records.size(); ++i) {
            chunk.resize(chunk.size() + BookRecordSize);
            encodebookentry(records[i], &chunk[chunk.size() - BookRecordSize]);
            if (chunk.size() == chunk.capacity() || i + 1 == records.size()) {
                ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(chunk.data()),
                                                 static_cast<std::streamsize>(chunk.size())));
                chunk.clear();
            }
        }
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) {
        fs::rename(temp, target, error);
        ok = !error;
    }
    if (!ok) fs::remove(temp, error);
    return ok;
}

bool bookwritable(const std::string& name) {
    std::error_code error;
    const fs::perms perms = fs::status(name, error).permissions();
    constexpr fs::perms anywrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (error || (perms & anywrite) == fs::perms::none) return false;
    // Opened for appending and closed at once: the file is not changed.
    const std::ofstream probe(name, std::ios::binary | std::ios::app);
    return probe.is_open();
}

bool samefile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        const bool same = fs::equivalent(a, b, error);
        if (!error) return same;
    }
    const fs::path ca = fs::weakly_canonical(a, error);
    if (error) return a == b;
    const fs::path cb = fs::weakly_canonical(b, error);
    if (error) return a == b;
    return ca == cb;
}
