# Run by cpack between staging the installed files and packing them: Debian keeps the
# programs of a game in /usr/games, so the package moves them there from usr/bin. The shipped
# data stays in usr/share/rediz, which is where the programs look from either folder.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(bin IN LISTS staged)
  if(IS_DIRECTORY ${bin} AND bin MATCHES "/usr/bin$")
    get_filename_component(usr ${bin} DIRECTORY)
    file(MAKE_DIRECTORY ${usr}/games)
    file(GLOB programs ${bin}/*)
    foreach(program IN LISTS programs)
      get_filename_component(name ${program} NAME)
      file(RENAME ${program} ${usr}/games/${name})
    endforeach()
    file(REMOVE_RECURSE ${bin})
  endif()
endforeach()
