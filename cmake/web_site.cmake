# The browser build: rediz and rediz_edit as WebAssembly, with the page around them, into
# ${CMAKE_BINARY_DIR}/site, a static site that any web server can serve.
#
# The programs block while they wait (for a key, for a pause): Asyncify lets those waits
# sleep in the browser, so that the page runs nothing while the player thinks. The shipped
# data files come with each program at /shipped; the page keeps the game folder in the
# browser's storage (IndexedDB) at /game.
set(REDIZ_SITE ${CMAKE_BINARY_DIR}/site)
set(web_flags
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=0 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_web_screen_text,_web_plane_pixels,_web_check_file"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/REDIZ.INI@/shipped/REDIZ.INI"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/rediz.cg2@/shipped/rediz.cg2"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/rediz.map@/shipped/rediz.map")
# The linker runs the compiler's JavaScript tools; their modules are Debian's, outside the
# module path of a node that is not Debian's own.
set(node_path /usr/share/nodejs)
foreach(program rediz rediz_edit)
  target_link_options(${program} PRIVATE ${web_flags})
  set_target_properties(${program} PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${node_path}")
  set_target_properties(${program} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${REDIZ_SITE}
    LINK_DEPENDS "${REDIZ_DATA_DIR}/REDIZ.INI;${REDIZ_DATA_DIR}/rediz.cg2;${REDIZ_DATA_DIR}/rediz.map")
endforeach()

set(page_files index.html edit.html page.js page.css)
set(page_outputs)
foreach(f IN LISTS page_files)
  add_custom_command(OUTPUT ${REDIZ_SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/host/web/${f} ${REDIZ_SITE}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/host/web/${f})
  list(APPEND page_outputs ${REDIZ_SITE}/${f})
endforeach()
add_custom_target(site ALL DEPENDS ${page_outputs} rediz rediz_edit)
