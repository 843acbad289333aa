# Cross-compiles the Windows program with Debian's mingw-w64 (posix thread model, so the
# test binaries can use std::thread). Tests run through Wine on a private display.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KEYRELAY_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
