# `cmake --install`: the public headers, the static libraries (and libvarnok.so when built), the
# assembled assets, a CMake package (find_package(Varnok) gives Varnok::engine and Varnok::game)
# and a pkg-config file, varnok.pc.
include(CMakePackageConfigHelpers)

set(VARNOK_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/varnok)
set(VARNOK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Varnok)
set(VARNOK_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/varnok/assets)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/include/engine
        DESTINATION ${VARNOK_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/game/ DESTINATION ${VARNOK_INSTALL_INCLUDEDIR}/game
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/game/generated/BuildSettings.h
        DESTINATION ${VARNOK_INSTALL_INCLUDEDIR}/game)
install(DIRECTORY ${VARNOK_ASSETS_DIR}/ DESTINATION ${VARNOK_INSTALL_ASSETSDIR})

set(varnok_installed_targets varnok_engine varnok_game)
if(VARNOK_SHARED)
  list(APPEND varnok_installed_targets varnok_shared)
endif()
install(TARGETS ${varnok_installed_targets} EXPORT VarnokTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT VarnokTargets NAMESPACE Varnok:: DESTINATION ${VARNOK_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VarnokConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VarnokConfig.cmake
                              INSTALL_DESTINATION ${VARNOK_INSTALL_CMAKEDIR}
                              PATH_VARS VARNOK_INSTALL_ASSETSDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VarnokConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VarnokConfig.cmake
              ${PROJECT_BINARY_DIR}/VarnokConfigVersion.cmake
        DESTINATION ${VARNOK_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from where it lies, so a tree installed with --prefix or
# moved afterwards still works.
file(RELATIVE_PATH VARNOK_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VARNOK_PC_TO_PREFIX "${VARNOK_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/varnok.pc.in ${PROJECT_BINARY_DIR}/varnok.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/varnok.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
