# Manual pages written at build time by help2man from a program's own --help and --version,
# compressed as Debian wants them, and installed with the program.
find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# cycloid_add_manual_page(TARGET "what it is" [INCLUDE file.h2m])
function(cycloid_add_manual_page target name)
  cmake_parse_arguments(PAGE "" "INCLUDE" "" ${ARGN})
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  set(include)
  if(PAGE_INCLUDE)
    set(include --include ${PAGE_INCLUDE})
  endif()
  # The sanitizers' leak check has nothing to say about a program that prints its help.
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            ${HELP2MAN_EXECUTABLE} --no-info --section 1 --name ${name} ${include}
            --output ${page} $<TARGET_FILE:${target}>
    COMMAND ${GZIP_EXECUTABLE} -9nf ${page}
    DEPENDS ${target} ${PAGE_INCLUDE}
    COMMENT "Writing the manual page ${target}(1)"
    VERBATIM)
  add_custom_target(${target}-manual ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
