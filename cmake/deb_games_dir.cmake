# Run by cpack between staging the installed files and packing them: Debian keeps the
# programs of a game in /usr/games, so the package moves them there from usr/bin. The shipped
# data stays in usr/share/rediz, which is where the programs look from either folder. The menu
# entries name the programs by their full path there, since not every session's PATH holds
# /usr/games.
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
file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.desktop")
foreach(entry IN LISTS entries)
  file(READ ${entry} text)
  string(REGEX REPLACE "\nExec=" "\nExec=/usr/games/" text "${text}")
  file(WRITE ${entry} "${text}")
endforeach()
