# Cross-builds the 64-bit Windows program with mingw-w64 (the posix thread model, which has
# std::thread and std::mutex). Everything is linked statically, so sousuo.exe needs no DLL of ours.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(toolchain_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Run the cross-built tests (gtest_discover_tests lists them) under wine64.
find_program(SOUSUO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SOUSUO_WINE64 wine64)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SOUSUO_WINE64})
