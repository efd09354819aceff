// Book files as the book maker reads and writes them: whole records in, crash-safe replacement out.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "search/book.h"

enum class eBookread { Read, Missing, Failed };

// Appends the file's whole records to out; an incomplete last record is dropped. Missing: no such
// file; Failed: it exists but could not be read to its end or held in memory (out may then hold a
// part of it).
eBookread readbookrecords(const std::string& name, std::vector<S_bookentry>& out);

// The most symbolic links followed from a book's name to the file it names.
inline constexpr int BookLinkHops = 40;

// The file a book name stands for: the name itself when it is no symbolic link, else the end of its
// chain of links (a relative link target counts from the link's own folder); that file need not
// exist yet. Writing the book there, not at the name, keeps the links. Nothing when the chain loops,
// is longer than BookLinkHops or has a link that cannot be read.
std::optional<std::string> booklinkend(const std::string& name);

// Where the new book is written before it replaces the target.
std::string booktemppath(const std::string& target);
// Whether something (a file, a folder, a link) already stands at the target's temporary path.
bool booktempinway(const std::string& target);

// Writes the records to a temporary file beside the target (after a copy of the target's current
// contents when keepold is set) with the target's permission bits, checks every write and the close,
// then renames it over the target. The new file belongs to this process's user and group.
// On any failure the temporary file is removed, the target is left as it was and false is returned.
// Something already at the temporary path is not ours: it fails the write and is left alone.
bool replacebookfile(const std::string& target, const std::vector<S_bookentry>& records, bool keepold);

// Whether an existing book may be replaced: it has a write permission bit for someone (on Windows:
// no read-only attribute) and this process can open it for writing. The bits are read as well as
// tried because a process with administrator rights can open any file.
bool bookwritable(const std::string& name);

// Whether two paths name the same file (or would, for paths that do not exist yet).
bool samefile(const std::string& a, const std::string& b);
