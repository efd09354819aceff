# Read after CMake's Apple rules for the macOS build (cmake/macos.cmake): verbose output from the
# compiler only, since Zig's linker refuses -v.
set(CMAKE_C_VERBOSE_FLAG "-v")
set(CMAKE_CXX_VERBOSE_FLAG "-v")
