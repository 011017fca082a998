# sim/ is the physics and its theory alone: it links nothing of the experiment around it and
# sees none of its headers, so that no change there can make the physics depend on settings,
# words or formats. Checked once every target is defined; tests/layering_test.cmake checks the
# sources' own includes.
get_target_property(sim_links sim LINK_LIBRARIES)
get_target_property(sim_includes sim INCLUDE_DIRECTORIES)
foreach(item IN LISTS sim_links sim_includes)
  if(item MATCHES "^experiment$|${PROJECT_SOURCE_DIR}/experiment")
    message(FATAL_ERROR "sim must not depend on the experiment library (${item})")
  endif()
endforeach()
