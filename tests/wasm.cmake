# The simulation's tests compiled to WebAssembly and run under Node, with GoogleTest built from
# the sources Debian ships, and the comparison of WebAssembly runs with native ones.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# GoogleTest is not held to the project's warnings.
get_directory_property(project_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${CYCLOID_WASM_EXCEPTIONS}")
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${project_options}")

set(wasm_node_options -sSINGLE_FILE=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1)

add_executable(cycloid-wasm-tests
  ballset_test.cpp
  experiment_test.cpp
  link_test.cpp
  mass_test.cpp
  run_test.cpp
  runfigures_test.cpp
  theory_test.cpp
  track_test.cpp
)
target_link_libraries(cycloid-wasm-tests PRIVATE sim experiment gtest_main)
target_link_options(cycloid-wasm-tests PRIVATE ${wasm_node_options})
target_link_options(cycloid-state-dump PRIVATE ${wasm_node_options})
include(GoogleTest)
gtest_discover_tests(cycloid-wasm-tests DISCOVERY_TIMEOUT 120 TEST_PREFIX wasm.)

# The same runs natively and in WebAssembly: equal up to the last bits of the maths library.
add_test(NAME wasm.native-runs-compared
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/compare_runs.py
          ${CYCLOID_NATIVE_BUILD}/tests/cycloid-state-dump
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:cycloid-state-dump>)
