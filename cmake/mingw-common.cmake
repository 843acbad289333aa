foreach(tool IN ITEMS g++-posix gcc-posix windres)
  find_program(KEYRELAY_${tool}_PATH ${KEYRELAY_MINGW_TRIPLE}-${tool})
  if(NOT KEYRELAY_${tool}_PATH)
    message(FATAL_ERROR
      "${KEYRELAY_MINGW_TRIPLE}-${tool} was not found. Install Debian's mingw-w64 "
      "(scripts/install-deps.sh does it when run as root).")
  endif()
endforeach()
set(CMAKE_CXX_COMPILER ${KEYRELAY_g++-posix_PATH})
set(CMAKE_C_COMPILER ${KEYRELAY_gcc-posix_PATH})
set(CMAKE_RC_COMPILER ${KEYRELAY_windres_PATH})
set(CMAKE_FIND_ROOT_PATH /usr/${KEYRELAY_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# add_test() runs Windows test binaries through this; it finds the private display and prefix
# from the environment each test is given.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
# RelWithDebInfo with line tables only (-g1): enough for a backtrace's functions and lines, and
# it compiles in about two thirds of the time full debug information takes. The program is
# shipped stripped either way, and the code generated is the same.
# (CMake adds its own "-O2 -g" after an _INIT value, so the cache entries are set here.)
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING
    "Flags used by the CXX compiler during RELWITHDEBINFO builds.")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING
    "Flags used by the C compiler during RELWITHDEBINFO builds.")
