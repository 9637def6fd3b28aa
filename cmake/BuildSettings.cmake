# The game's build settings. The defaults are development values: release builds set their own.
set(VARNOK_CONFIG_KEY "5A3C9E17" CACHE STRING "Key that scrambles Config/ files: 4 bytes, 8 hex digits")
set(VARNOK_SAVE_KEY "C4197B2D" CACHE STRING "Key that scrambles stored progress: 4 bytes, 8 hex digits")
set(VARNOK_SERVER_HOST "127.0.0.1" CACHE STRING
    "Host name or address of the configuration server (asked on port 3333) for the remote flags")
# Build folders made before the host lost its scheme and port still cache the old default.
if(VARNOK_SERVER_HOST STREQUAL "http://127.0.0.1:8085")
  set_property(CACHE VARNOK_SERVER_HOST PROPERTY VALUE "127.0.0.1")
endif()
if(NOT VARNOK_SERVER_HOST MATCHES "^[A-Za-z0-9.-]+$")
  message(FATAL_ERROR "VARNOK_SERVER_HOST must be a bare host name or address (no scheme, port "
                      "or path), got '${VARNOK_SERVER_HOST}'")
endif()
set(VARNOK_APP_KEY "varnok-dev" CACHE STRING "Application key sent to the configuration server")
set(VARNOK_CHANNEL "desktop" CACHE STRING "Distribution channel sent to the configuration server")
set(VARNOK_JAVA_ACTIVITY_CLASS "org/varnok/game/AppActivity" CACHE STRING
    "JNI name of the app's main activity class, which the game calls and which calls back")
set(VARNOK_JAVA_AD_CLASS "org/varnok/game/AdManager" CACHE STRING
    "JNI name of the app's ad-manager class, which the game calls and which calls back")

# "org/varnok/game/AppActivity" -> "org_varnok_game_AppActivity" by the JNI naming rule, for the
# names under which libvarnok.so exports the classes' native methods.
function(varnok_jni_mangle className out)
  if(NOT className MATCHES "^[A-Za-z_][A-Za-z0-9_]*(/[A-Za-z_][A-Za-z0-9_]*)*$")
    message(FATAL_ERROR "A Java class name must be ASCII letters, digits, _ and /, got "
                        "'${className}'")
  endif()
  string(REPLACE "_" "_1" mangled "${className}")
  string(REPLACE "/" "_" mangled "${mangled}")
  set(${out} "${mangled}" PARENT_SCOPE)
endfunction()
varnok_jni_mangle("${VARNOK_JAVA_ACTIVITY_CLASS}" VARNOK_JNI_ACTIVITY_MANGLED)
varnok_jni_mangle("${VARNOK_JAVA_AD_CLASS}" VARNOK_JNI_AD_MANGLED)

# "5A3C9E17" -> "0x5A, 0x3C, 0x9E, 0x17", for a C++ initialiser.
function(varnok_key_bytes hex out)
  if(NOT hex MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR "A key must be 8 hexadecimal digits, got '${hex}'")
  endif()
  set(bytes "")
  foreach(i 0 2 4 6)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    list(APPEND bytes "0x${byte}")
  endforeach()
  list(JOIN bytes ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
varnok_key_bytes("${VARNOK_CONFIG_KEY}" VARNOK_CONFIG_KEY_BYTES)
varnok_key_bytes("${VARNOK_SAVE_KEY}" VARNOK_SAVE_KEY_BYTES)
