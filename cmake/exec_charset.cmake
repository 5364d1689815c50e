# Text inside the programs is Shift-JIS (CP932); the sources are UTF-8. u8"..." literals stay
# UTF-8 (as plain char) for comparing with the hosts' UTF-8 output.
#
#   rediz_exec_charset(<target>...)
#
# gives each target's own sources that setting. GCC converts the narrow literals itself
# (-fexec-charset). Any other compiler compiles copies of the sources made in the build tree
# by sjis_literals (tools/sjis_literals.cpp), one custom command per source, with the same
# converter GCC uses, so both give the same bytes. Headers are not copied: their literals
# must stay ASCII (or u8). The setting is not passed on to the targets that link one of these:
# call this on every target whose sources print text.

# The converter runs on the build machine; it is plain ASCII C++ and needs no setting itself.
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(sjis_literals ${CMAKE_CURRENT_LIST_DIR}/../tools/sjis_literals.cpp)
  # GCC 12 reports a false overlap inside std::string's operator+ when optimising (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(sjis_literals PRIVATE -Wno-restrict)
  endif()
endif()

function(rediz_exec_charset)
  foreach(target IN LISTS ARGN)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932 -fno-char8_t)
      continue()
    endif()
    target_compile_options(${target} PRIVATE -fno-char8_t)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(compiled)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} in_sources)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} in_build)
      if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR NOT in_sources OR in_build)
        list(APPEND compiled ${source})  # headers, and sources the build makes itself
        continue()
      endif()
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      set(copy ${CMAKE_CURRENT_BINARY_DIR}/sjis/${target}/${relative})
      get_filename_component(copy_dir ${copy} DIRECTORY)
      get_filename_component(original_dir ${path} DIRECTORY)
      add_custom_command(
        OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${copy_dir}
        COMMAND ${REDIZ_SJIS_LITERALS} ${path} ${copy}
        DEPENDS ${REDIZ_SJIS_LITERALS} ${path}
        COMMENT "Shift-JIS literals of ${relative}"
        VERBATIM)
      # Quoted includes are looked for beside the original, as they would be.
      set_source_files_properties(${copy} PROPERTIES COMPILE_OPTIONS "-iquote;${original_dir}")
      list(APPEND compiled ${copy})
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${compiled})
  endforeach()
endfunction()
