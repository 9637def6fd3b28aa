# The game's build settings. The defaults are development values: release builds set their own.
set(VARNOK_CONFIG_KEY "5A3C9E17" CACHE STRING "Key that scrambles Config/ files: 4 bytes, 8 hex digits")
set(VARNOK_SAVE_KEY "C4197B2D" CACHE STRING "Key that scrambles stored progress: 4 bytes, 8 hex digits")
set(VARNOK_SERVER_HOST "http://127.0.0.1:8085" CACHE STRING "Configuration server asked for remote flags")
set(VARNOK_APP_KEY "varnok-dev" CACHE STRING "Application key sent to the configuration server")
set(VARNOK_CHANNEL "desktop" CACHE STRING "Distribution channel sent to the configuration server")
set(VARNOK_JAVA_ACTIVITY_CLASS "org/varnok/game/AppActivity" CACHE STRING
    "JNI name of the app's main activity class, which the game calls and which calls back")
set(VARNOK_JAVA_AD_CLASS "org/varnok/game/AdManager" CACHE STRING
    "JNI name of the app's ad-manager class, which the game calls and which calls back")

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
