# The 32-bit x86 Linux build: the host's g++ with -m32 (Debian's g++-multilib).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/i386.cmake -DKESTRUM_GTEST_SOURCE=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)

# A kernel without 32-bit support cannot start what this build makes; the tests (and the programs
# they start) then run under qemu's user-mode emulator. The 32-bit dynamic loader is the probe.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE kestrum_runs32 OUTPUT_QUIET ERROR_QUIET)
  if(NOT kestrum_runs32 EQUAL 0)
    find_program(KESTRUM_QEMU_I386 qemu-i386 REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUM_QEMU_I386})
  endif()
endif()
