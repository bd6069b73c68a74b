# Linux on 64-bit ARM (arm64), with g++-aarch64-linux-gnu.
set(TIARA_CROSS_TRIPLET aarch64-linux-gnu)
set(TIARA_CROSS_PROCESSOR aarch64)
set(TIARA_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
