# 32-bit ARM, hard-float (Debian's armhf) with Debian's arm-linux-gnueabihf cross compiler.
set(VARNOK_CROSS_TRIPLET arm-linux-gnueabihf)
set(VARNOK_CROSS_PROCESSOR armv7l)
set(VARNOK_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
