# cmake -DBUILD_DIR=<build> -DCONSUMER_SOURCE=<tests/consumer> -DWORK_DIR=<dir> -DGENERATOR=<g>
#       -DDESKTOP_SOURCE=<desktop/> -DCLOSED_PORT_RUN=<varnok_closed_port_run>
#       [-DFLAGS=<compiler and linker flags>] -P RunConsumer.cmake
# Installs the build into WORK_DIR/prefix and builds and runs the consumer against it, once
# through find_package(Varnok) and once through varnok.pc. The first way also builds the desktop
# player from DESKTOP_SOURCE against the installed tree and plays a few frames headless. Both
# programs run under CLOSED_PORT_RUN, with its closed loopback port as the configuration port.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok\n${out}")
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run("installing into ${prefix}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(GLOB_RECURSE pcFiles ${prefix}/*/varnok.pc)
if(NOT pcFiles)
  message(FATAL_ERROR "no varnok.pc under ${prefix}")
endif()
get_filename_component(pcDir ${pcFiles} DIRECTORY)

foreach(way IN ITEMS cmake pkgconfig)
  set(build ${WORK_DIR}/build-${way})
  if(way STREQUAL "cmake")
    set(environment "")
    set(found -DCMAKE_PREFIX_PATH=${prefix} -DVARNOK_DESKTOP_SOURCE=${DESKTOP_SOURCE})
  else()
    set(environment PKG_CONFIG_PATH=${pcDir})
    set(found "")
  endif()
  run("configuring the consumer (${way})" ${CMAKE_COMMAND} -E env ${environment}
      ${CMAKE_COMMAND} -S ${CONSUMER_SOURCE} -B ${build} -G ${GENERATOR}
      -DVARNOK_CONSUMER_WAY=${way} "-DCMAKE_CXX_FLAGS=${FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}" ${found})
  run("building the consumer (${way})" ${CMAKE_COMMAND} --build ${build} --parallel 5)
  file(MAKE_DIRECTORY ${WORK_DIR}/data-${way})
  run("running the consumer (${way})" ${CLOSED_PORT_RUN} ${build}/varnok_host
      ${WORK_DIR}/data-${way} @PORT@)
  if(NOT EXISTS ${WORK_DIR}/data-${way}/settings.db)
    message(FATAL_ERROR "the consumer (${way}) stored no settings in ${WORK_DIR}/data-${way}")
  endif()
endforeach()

set(playerData ${WORK_DIR}/data-player)
file(MAKE_DIRECTORY ${playerData})
run("playing the player built from the installed tree" ${CLOSED_PORT_RUN}
    ${WORK_DIR}/build-cmake/varnok --headless --frames 30 --data-dir ${playerData}
    --config-port @PORT@)
if(NOT EXISTS ${playerData}/settings.db)
  message(FATAL_ERROR "the player built from the installed tree stored no settings")
endif()
