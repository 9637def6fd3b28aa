# Shared part of the Debian cross toolchains: set VARNOK_CROSS_TRIPLET, VARNOK_CROSS_PROCESSOR and
# VARNOK_CROSS_QEMU, then include this file.
#
# The target's libraries come from Debian's packages for that architecture: VARNOK_SYSROOT is
# the root they are installed under, "/" (the default) for multi-arch packages installed on this
# machine, or a folder they were unpacked into (what scripts/cross-test.sh does). Test programs
# run under Debian's qemu-user-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VARNOK_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${VARNOK_CROSS_TRIPLET})
set(CMAKE_C_COMPILER ${VARNOK_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VARNOK_CROSS_TRIPLET}-g++)

if(NOT DEFINED VARNOK_SYSROOT)
  if(DEFINED ENV{VARNOK_SYSROOT})
    set(VARNOK_SYSROOT $ENV{VARNOK_SYSROOT})
  else()
    set(VARNOK_SYSROOT /)
  endif()
endif()
# try_compile projects read this file again and need the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARNOK_SYSROOT)
set(CMAKE_SYSROOT ${VARNOK_SYSROOT})
# Libraries, headers and packages of the target only; programs (code generators, the asset
# tools) of the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(varnok_pc "${VARNOK_SYSROOT}/usr/lib/${VARNOK_CROSS_TRIPLET}/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${varnok_pc}:${VARNOK_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VARNOK_SYSROOT}")

# jni.h is the same on every architecture (jni_md.h sizes jlong from _LP64), and the engine
# needs no VM: the host JDK's headers serve.
file(GLOB varnok_jdk_includes /usr/lib/jvm/default-java/include /usr/lib/jvm/*/include)
if(varnok_jdk_includes)
  list(GET varnok_jdk_includes 0 varnok_jdk_include)
  set(JAVA_INCLUDE_PATH ${varnok_jdk_include} CACHE PATH "jni.h of the host JDK")
  set(JAVA_INCLUDE_PATH2 ${varnok_jdk_include}/linux CACHE PATH "jni_md.h of the host JDK")
endif()

# Target programs (tests, the tools the build runs) start through the user-mode emulator, which
# finds the target's loader and libraries below -L.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOK_CROSS_QEMU} -L ${VARNOK_SYSROOT})
