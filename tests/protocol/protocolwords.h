// The words a GUI looks for at the start of a line, and the test that none of them follows other text
// on its line: a GUI reads lines, so a reply glued to the end of a message is a reply it never sees.
#pragma once
#include <string>

// The first line of the output on which a protocol word comes after other text, "" when there is none.
// Lines that repeat what the GUI sent ("unknown command ...", "Illegal move: ...") may hold any text
// after their opening; the first word's answer must end its line.
std::string gluedprotocolword(const std::string& output);
