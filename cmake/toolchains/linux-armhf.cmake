# Linux on 32-bit ARM with hardware floating point (armhf), with g++-arm-linux-gnueabihf.
set(TIARA_CROSS_TRIPLET arm-linux-gnueabihf)
set(TIARA_CROSS_PROCESSOR arm)
set(TIARA_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes at every call that passes a vector iterator that the 32-bit ARM
# calling convention for it changed in GCC 7.1; no code here was built before that.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
