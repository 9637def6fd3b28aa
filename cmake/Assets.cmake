# The game's content as the player and the tests read it, assembled in ${VARNOK_ASSETS_DIR} by
# the target varnok_assets (built by default): the repository's assets/ copied, images rendered
# from the SVG sources under assets-src/, and the notice font. Release builds store Config/
# scrambled. Include after add_subdirectory(tools), which defines varnok_scramble_config.

if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(varnok_scramble_default ON)
else()
  set(varnok_scramble_default OFF)
endif()
option(VARNOK_SCRAMBLE_CONFIG "Store the assets' Config/ files scrambled with the configuration key"
       ${varnok_scramble_default})

set(VARNOK_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(varnok_assets_source ${PROJECT_SOURCE_DIR}/assets)
set(varnok_assets_svg ${PROJECT_SOURCE_DIR}/assets-src)

find_program(VARNOK_RSVG_CONVERT rsvg-convert REQUIRED)
# UIManager's notices name "simhei.ttf"; a free font takes that name (fonts-dejavu-core).
# The font is the build machine's, also when building for another target.
find_file(VARNOK_NOTICE_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

set(varnok_assets_outputs "")

file(GLOB_RECURSE varnok_assets_files CONFIGURE_DEPENDS RELATIVE ${varnok_assets_source}
     ${varnok_assets_source}/*)
foreach(relative ${varnok_assets_files})
  if(relative STREQUAL "README.md")
    continue()
  endif()
  if(VARNOK_SCRAMBLE_CONFIG AND relative MATCHES "^Config/[^/]*\\.xml$")
    continue()
  endif()
  set(output ${VARNOK_ASSETS_DIR}/${relative})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E copy ${varnok_assets_source}/${relative} ${output}
                     DEPENDS ${varnok_assets_source}/${relative}
                     COMMENT "Copying asset ${relative}"
                     VERBATIM)
  list(APPEND varnok_assets_outputs ${output})
endforeach()

file(GLOB_RECURSE varnok_assets_svgs CONFIGURE_DEPENDS RELATIVE ${varnok_assets_svg}
     ${varnok_assets_svg}/*.svg)
foreach(relative ${varnok_assets_svgs})
  string(REGEX REPLACE "\\.svg$" ".png" png ${relative})
  set(output ${VARNOK_ASSETS_DIR}/${png})
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                     COMMAND ${VARNOK_RSVG_CONVERT} --format png -o ${output}
                             ${varnok_assets_svg}/${relative}
                     DEPENDS ${varnok_assets_svg}/${relative}
                     COMMENT "Rendering ${png}"
                     VERBATIM)
  list(APPEND varnok_assets_outputs ${output})
endforeach()

# --- Sounds: every assets-src/Sound/X.<wav|ogg>.sound recipe is rendered with sox (Debian's
# sox and libsox-fmt-base) into Sound/X.<wav|ogg>; the format is in assets-src/Sound/README.md.
find_program(VARNOK_SOX sox REQUIRED)
set(varnok_sound_script ${PROJECT_SOURCE_DIR}/cmake/SoundRecipe.cmake)
file(GLOB varnok_sound_recipes CONFIGURE_DEPENDS RELATIVE ${varnok_assets_svg}
     ${varnok_assets_svg}/Sound/*.sound)
foreach(relative ${varnok_sound_recipes})
  string(REGEX REPLACE "\\.sound$" "" sound ${relative})
  set(output ${VARNOK_ASSETS_DIR}/${sound})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -DSOX=${VARNOK_SOX}
                             -DRECIPE=${varnok_assets_svg}/${relative} -DOUTPUT=${output}
                             -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sound-voices -P
                             ${varnok_sound_script}
                     DEPENDS ${varnok_assets_svg}/${relative} ${varnok_sound_script}
                     COMMENT "Rendering ${sound}"
                     VERBATIM)
  list(APPEND varnok_assets_outputs ${output})
endforeach()
# --- End of sounds.

add_custom_command(OUTPUT ${VARNOK_ASSETS_DIR}/simhei.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${VARNOK_NOTICE_FONT}
                           ${VARNOK_ASSETS_DIR}/simhei.ttf
                   DEPENDS ${VARNOK_NOTICE_FONT}
                   COMMENT "Copying the notice font"
                   VERBATIM)
list(APPEND varnok_assets_outputs ${VARNOK_ASSETS_DIR}/simhei.ttf)

add_custom_target(varnok_assets ALL DEPENDS ${varnok_assets_outputs})
if(VARNOK_SCRAMBLE_CONFIG)
  varnok_scramble_config(varnok_assets_config ${varnok_assets_source}/Config
                         ${VARNOK_ASSETS_DIR}/Config)
  add_dependencies(varnok_assets varnok_assets_config)
endif()
