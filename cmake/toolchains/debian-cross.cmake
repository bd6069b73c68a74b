# What the Debian cross builds share; the toolchain file of each CPU sets
# TIARA_CROSS_TRIPLET (aarch64-linux-gnu), TIARA_CROSS_PROCESSOR (aarch64) and
# TIARA_CROSS_QEMU (aarch64) and includes this. The compiler is Debian's
# cross g++ of the triplet; the target's libraries are the multiarch -dev
# packages installed beside the host's own (libpng-dev:arm64 and the like).
# Programs built here run under qemu-user; see scripts/test-arm.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TIARA_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${TIARA_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TIARA_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TIARA_CROSS_TRIPLET})

# Libraries and headers come from the multiarch directories
# (/usr/lib/TRIPLET, /usr/include/TRIPLET); programs such as python3 and
# javac from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${TIARA_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under the emulator. It loads the target's libraries from
# the multiarch directories, the same glibc release as the host's; the cross
# compiler's own copy (qemu's -L /usr/TRIPLET) hangs or crashes programs that
# start a thread.
find_program(TIARA_QEMU NAMES qemu-${TIARA_CROSS_QEMU}-static qemu-${TIARA_CROSS_QEMU})
if(TIARA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TIARA_QEMU})
endif()
