# The browser build: rediz and rediz_edit as WebAssembly, with the page around them, into
# ${CMAKE_BINARY_DIR}/site, a static site that any web server can serve.
#
# The programs block while they wait (for a key, for a pause): Asyncify lets those waits
# sleep in the browser, so that the page runs nothing while the player thinks. The shipped
# data files come with each program at /shipped; the page keeps the game folder in the
# browser's storage (IndexedDB) at /game.
set(REDIZ_SITE ${CMAKE_BINARY_DIR}/site)
# Every further language's data folder (data/text/languages), whole, at /shipped/CODE.
set(language_preloads)
set(language_data_files)
foreach(lang IN LISTS REDIZ_OTHER_LANGUAGES)
  list(APPEND language_preloads "SHELL:--preload-file ${REDIZ_DATA_DIR}/${lang}@/shipped/${lang}")
  list(APPEND language_data_files ${REDIZ_DATA_DIR}/${lang}/REDIZ.INI ${REDIZ_DATA_DIR}/${lang}/rediz.cg2
    ${REDIZ_DATA_DIR}/${lang}/rediz.map)
endforeach()
set(web_flags
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sFORCE_FILESYSTEM=1
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=0 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/REDIZ.INI@/shipped/REDIZ.INI"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/rediz.cg2@/shipped/rediz.cg2"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/rediz.map@/shipped/rediz.map"
  ${language_preloads}
  # The default scenario's description and difficulty, and the other scenarios a new
  # campaign may begin with (another language's are in its folder, above).
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/about.txt@/shipped/about.txt"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/difficulty.txt@/shipped/difficulty.txt"
  "SHELL:--preload-file ${REDIZ_DATA_DIR}/scenarios@/shipped/scenarios")
# The linker runs the compiler's JavaScript tools; their modules are Debian's, outside the
# module path of a node that is not Debian's own.
set(node_path /usr/share/nodejs)
# The game's page also asks whether a save is pending and for the bytes of a save.
set(exports_rediz ",_web_save_pending,_web_saved_game_bytes,_web_seat_turn")
set(exports_rediz_edit "")
foreach(program rediz rediz_edit)
  target_link_options(${program} PRIVATE ${web_flags}
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_web_screen_text,_web_plane_pixels,_web_check_file,_web_named_keys,_web_number_prompt${exports_${program}}")
  set_target_properties(${program} PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${node_path}")
  set_target_properties(${program} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${REDIZ_SITE}
    LINK_DEPENDS "${REDIZ_DATA_DIR}/REDIZ.INI;${REDIZ_DATA_DIR}/rediz.cg2;${REDIZ_DATA_DIR}/rediz.map;${language_data_files}")
endforeach()

# The two pages are one page for two programs; the file buttons of a kind of file are alike.
# Their words are the catalogue's (data/text/, PAGE_...), put in by page.js in the page's
# language (?lang=CODE), by the identifiers in data-text.
function(rediz_file_buttons out file what)
  set(${out} "<button data-download=\"${file}\" data-text=\"DOWNLOAD_${what}\"></button><label><span data-text=\"UPLOAD_${what}\"></span><input type=\"file\" data-upload=\"${file}\"></label>" PARENT_SCOPE)
endfunction()
rediz_file_buttons(save_buttons rediz.sav SAVE)
rediz_file_buttons(scenario_buttons REDIZ.INI SCENARIO)

set(PAGE_TITLE TITLE_GAME)
set(PAGE_PROGRAM rediz)
set(PAGE_HELP "<span class=\"desk-keys\" data-text=\"HELP_GAME\"></span><span class=\"touch-keys\" data-text=\"HELP_GAME_TOUCH\"></span> · <a href=\"edit.html\" data-text=\"EDITOR_LINK\"></a>")
set(PAGE_PAD " data-letters=\"F5 F6\"")  # the battle keys, for a touch screen
set(PAGE_FILES "${save_buttons}${scenario_buttons}")
configure_file(${CMAKE_SOURCE_DIR}/host/web/page.html.in ${REDIZ_SITE}/index.html @ONLY)

set(PAGE_TITLE TITLE_EDITOR)
set(PAGE_PROGRAM rediz_edit)
set(PAGE_HELP "<span class=\"desk-keys\" data-text=\"HELP_EDITOR\"></span><span class=\"touch-keys\" data-text=\"HELP_EDITOR_TOUCH\"></span> · <a href=\"index.html\" data-text=\"GAME_LINK\"></a>")
set(PAGE_PAD " data-letters=\"E N D C M\"")
set(PAGE_FILES "${scenario_buttons}")
configure_file(${CMAKE_SOURCE_DIR}/host/web/page.html.in ${REDIZ_SITE}/edit.html @ONLY)

set(page_files host/web/page.js host/web/views.js host/web/page.css host/web/store.js host/web/campaigns.js
  host/web/keyboard.js host/web/leaving.js host/web/join.js)
set(page_outputs)
foreach(f IN LISTS page_files)
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${REDIZ_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${f} ${REDIZ_SITE}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${f})
  list(APPEND page_outputs ${REDIZ_SITE}/${name})
endforeach()
# The page's way to online play's NATS server: npm's nats.ws, installed into the build folder
# at build time (never kept in the source tree); its browser module ships with the site.
set(NATS_WS_VERSION 1.30.3)
set(npm_folder ${CMAKE_BINARY_DIR}/npm)
find_program(NPM npm REQUIRED)
add_custom_command(OUTPUT ${REDIZ_SITE}/nats.ws.js
  COMMAND ${NPM} install --no-audit --no-fund --no-save --prefix ${npm_folder} nats.ws@${NATS_WS_VERSION}
  COMMAND ${CMAKE_COMMAND} -E copy ${npm_folder}/node_modules/nats.ws/esm/nats.js ${REDIZ_SITE}/nats.ws.js
  COMMENT "nats.ws ${NATS_WS_VERSION} from npm for the page's online play")
list(APPEND page_outputs ${REDIZ_SITE}/nats.ws.js)
add_custom_command(OUTPUT ${REDIZ_SITE}/page_text.js
  COMMAND ${CMAKE_COMMAND} -E copy ${GEN_DIR}/page_text.js ${REDIZ_SITE}/page_text.js
  DEPENDS ${GEN_DIR}/page_text.js)
list(APPEND page_outputs ${REDIZ_SITE}/page_text.js)

# An installable page: its manifest, the castle icon the native build's make_icon draws at the
# sizes a phone's home screen and a browser's tab take, and a service worker that keeps the
# whole site for a start without the network.
set(make_icon ${REDIZ_NATIVE_BUILD}/tools/make_icon)
if(NOT EXISTS ${make_icon})
  message(FATAL_ERROR "the web build needs the native build's tools/make_icon (build its make_icon target)")
endif()
configure_file(${CMAKE_SOURCE_DIR}/host/web/manifest.webmanifest.in ${REDIZ_SITE}/manifest.webmanifest COPYONLY)
set(site_icons)
foreach(size 32 192 512)
  add_custom_command(OUTPUT ${REDIZ_SITE}/icon-${size}.png
    COMMAND ${make_icon} ${CMAKE_SOURCE_DIR}/data/pictures/title.pbm 293 -6 132 ${size} ${REDIZ_SITE}/icon-${size}.png
    DEPENDS ${make_icon} ${CMAKE_SOURCE_DIR}/data/pictures/title.pbm)
  list(APPEND site_icons ${REDIZ_SITE}/icon-${size}.png)
endforeach()
set(site_files index.html edit.html manifest.webmanifest page_text.js nats.ws.js rediz.js rediz.wasm rediz.data
  rediz_edit.js rediz_edit.wasm rediz_edit.data icon-32.png icon-192.png icon-512.png)
foreach(f IN LISTS page_files)
  get_filename_component(name ${f} NAME)
  list(APPEND site_files ${name})
endforeach()
list(TRANSFORM site_files PREPEND ${REDIZ_SITE}/ OUTPUT_VARIABLE site_paths)
list(REMOVE_ITEM site_paths ${REDIZ_SITE}/rediz.js ${REDIZ_SITE}/rediz.wasm ${REDIZ_SITE}/rediz.data
  ${REDIZ_SITE}/rediz_edit.js ${REDIZ_SITE}/rediz_edit.wasm ${REDIZ_SITE}/rediz_edit.data)
string(REPLACE ";" "\n" site_list "${site_files}")
file(WRITE ${CMAKE_BINARY_DIR}/site_files.txt "${site_list}\n")
add_custom_command(OUTPUT ${REDIZ_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${REDIZ_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/host/web/sw.js.in
    -DLIST=${CMAKE_BINARY_DIR}/site_files.txt -P ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/host/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web_offline.cmake ${site_paths}
    rediz rediz_edit ${REDIZ_SITE}/index.html ${REDIZ_SITE}/edit.html)
add_custom_target(site ALL DEPENDS ${page_outputs} ${site_icons} ${REDIZ_SITE}/sw.js rediz rediz_edit)
