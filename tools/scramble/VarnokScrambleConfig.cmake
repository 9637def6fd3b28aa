# varnok_scramble_config(<target> <source Config dir> <output Config dir>)
#
# Adds <target> (built by default) that writes every *.xml of the source folder, scrambled with
# the configuration key, to the output folder. Release builds of the assets call it for Config/;
# the game reads plain and scrambled files alike.
function(varnok_scramble_config target source_dir output_dir)
  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.xml)
  set(outputs "")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    set(output ${output_dir}/${name})
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
                       COMMAND varnok_scramble ${source} ${output}
                       DEPENDS ${source} varnok_scramble
                       COMMENT "Scrambling ${name}"
                       VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
