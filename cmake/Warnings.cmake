# varnok_warnings(target): the warning set every target of the project builds with.
function(varnok_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual -Wnull-dereference)
  if(VARNOK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
