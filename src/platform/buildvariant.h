// The settings in which the Windows deliverable, an earlier version, differs from the others.
#pragma once

#ifdef _WIN32
inline constexpr bool WindowsBuild = true;
#else
inline constexpr bool WindowsBuild = false;
#endif

// The Windows build's initialisation file has no key for the transposition-table size.
inline constexpr bool IniHasTableSize = !WindowsBuild;
