// The settings in which the Windows deliverable, an earlier version, differs from the others. The
// code and the tests read these constants; nothing else tells the builds apart.
#pragma once

#ifdef _WIN32
inline constexpr bool WindowsBuild = true;
#else
inline constexpr bool WindowsBuild = false;
#endif

// The program's name in the xboard "myname" feature and the UCI "id name" line.
inline constexpr const char* ProgramName = WindowsBuild ? "kestrum" : "Kestrum 1.0";

// The transposition table's size in megabytes until the initialisation file or the Hash option
// changes it.
inline constexpr unsigned DefaultTableMegabytes = WindowsBuild ? 64 : 16;

// The Windows build's initialisation file has no key for the transposition-table size.
inline constexpr bool IniHasTableSize = !WindowsBuild;

// The Windows build echoes the xboard "time " and "otim " commands ("... recog (...)") before it
// stores the clock.
inline constexpr bool EchoesClockCommands = WindowsBuild;

// The Windows build writes the search mode ("\nmode = ") at every time allocation.
inline constexpr bool ShowsAllocationMode = WindowsBuild;
