# 64-bit ARM (Debian's arm64) with Debian's aarch64-linux-gnu cross compiler.
set(VARNOK_CROSS_TRIPLET aarch64-linux-gnu)
set(VARNOK_CROSS_PROCESSOR aarch64)
set(VARNOK_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
