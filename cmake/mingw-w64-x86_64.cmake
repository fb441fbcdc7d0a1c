# Cross-build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# Programs built with it run here under Wine: the build-time generator and ctest start
# them through CMAKE_CROSSCOMPILING_EMULATOR (scripts/windows.sh sets it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The posix thread model: std::thread and std::mutex need it.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Libraries for the target: MinGW's own and those scripts/windows.sh builds (it adds them
# through CMAKE_FIND_ROOT_PATH); never the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triple})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (libsodium, libdeflate) looks in the same places only. The try_compile
# projects of the compiler checks read this file again, in the same process but without
# the project's CMAKE_FIND_ROOT_PATH; they must not narrow the environment the project
# then finds its packages with.
get_property(in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT in_try_compile)
    set(pkg_config_dirs ${CMAKE_FIND_ROOT_PATH})
    list(TRANSFORM pkg_config_dirs APPEND /lib/pkgconfig)
    string(JOIN ":" pkg_config_dirs_text ${pkg_config_dirs})
    set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs_text}")
endif()

# One .exe without DLLs beside it: the C++ runtime, winpthreads and zlib linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)
