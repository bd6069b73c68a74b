# The engine's parts, one folder each; headers are included by their path from
# engine/ ("actions/Action.h"). The native build and the web build take the
# same list.
set(TIARA_ENGINE_PARTS core nodes actions render atlas input audio storage host)

# The core sources of the engine under ROOT (the repository): every part, and
# the null and recording backends that tests and the simulator use.
function(tiara_engine_core_sources out root)
  set(globs)
  foreach(part ${TIARA_ENGINE_PARTS})
    list(APPEND globs ${root}/engine/${part}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs}
       ${root}/engine/platform/null/*.cpp ${root}/engine/platform/recording/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
