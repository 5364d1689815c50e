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

# The two pages are one page for two programs; the file buttons of a kind of file are alike.
function(rediz_file_buttons out file what)
  set(${out} "<button data-download=\"${file}\">${what}をダウンロード</button><label>${what}をアップロード<input type=\"file\" data-upload=\"${file}\"></label>" PARENT_SCOPE)
endfunction()
rediz_file_buttons(save_buttons rediz.sav セーブ)
rediz_file_buttons(scenario_buttons REDIZ.INI シナリオ)

set(PAGE_TITLE rediz)
set(PAGE_PROGRAM rediz)
set(PAGE_HELP "F1 履歴 · F2 勢力図 · F12 画面の保存 · Alt+Enter 全画面 · S 音の入/切 · テンキーで方向 · <a href=\"edit.html\">シナリオエディタ</a>")
set(PAGE_PAD "")
set(PAGE_FILES "${save_buttons}${scenario_buttons}")
configure_file(${CMAKE_SOURCE_DIR}/host/web/page.html.in ${REDIZ_SITE}/index.html @ONLY)

set(PAGE_TITLE "rediz シナリオエディタ")
set(PAGE_PROGRAM rediz_edit)
set(PAGE_HELP "↑↓ 移動 · PgUp/PgDn ページ · E 編集 · N 追加 · D 削除 · S 保存 · F12 画面の保存 · Alt+Enter 全画面 · <a href=\"index.html\">ゲーム</a>")
set(PAGE_PAD " data-letters=\"E N D C M\"")
set(PAGE_FILES "${scenario_buttons}")
configure_file(${CMAKE_SOURCE_DIR}/host/web/page.html.in ${REDIZ_SITE}/edit.html @ONLY)

set(page_files page.js views.js page.css)
set(page_outputs)
foreach(f IN LISTS page_files)
  add_custom_command(OUTPUT ${REDIZ_SITE}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/host/web/${f} ${REDIZ_SITE}/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/host/web/${f})
  list(APPEND page_outputs ${REDIZ_SITE}/${f})
endforeach()
add_custom_target(site ALL DEPENDS ${page_outputs} rediz rediz_edit)
