# The programs' languages, read from data/text/languages (REDIZ_TEXT_DIR/languages): the data
# rules, the install, the page's preloads and the text table all follow this one list.
#   REDIZ_LANGUAGES                 the codes, the source language first
#   REDIZ_SOURCE_LANGUAGE           the first code, whose data stands at the top of the data folder
#   REDIZ_OTHER_LANGUAGES           the others, each with its data in a folder of its code
#   REDIZ_LANGUAGE_NAMES_<code>     the suffix of its names_SUFFIX.txt files, empty for the source's names
#   REDIZ_LANGUAGE_TITLE_<code>     its title picture in data/pictures/
#   REDIZ_TEXT_CATALOGUES           rediz.pot and every other language's CODE.po
# A test build may point REDIZ_TEXT_DIR at a catalogue folder of its own (one with a further
# language, say) without touching the shipped one.
set(REDIZ_TEXT_DIR ${CMAKE_SOURCE_DIR}/data/text CACHE PATH "The text catalogue: languages, rediz.pot, CODE.po")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${REDIZ_TEXT_DIR}/languages)
file(STRINGS ${REDIZ_TEXT_DIR}/languages language_lines ENCODING UTF-8)
set(REDIZ_LANGUAGES)
set(REDIZ_TEXT_CATALOGUES ${REDIZ_TEXT_DIR}/rediz.pot)
foreach(line IN LISTS language_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z][a-z][a-z]?)[ \t]+(yes|-)[ \t]+([a-z0-9_]+|-)[ \t]+([A-Za-z0-9_.-]+)[ \t]+[^ \t]")
    message(FATAL_ERROR "${REDIZ_TEXT_DIR}/languages: not a line of code, others, names, title and name: ${line}")
  endif()
  set(code ${CMAKE_MATCH_1})
  set(names ${CMAKE_MATCH_3})
  if(names STREQUAL "-")
    set(names "")
  endif()
  set(REDIZ_LANGUAGE_NAMES_${code} "${names}")
  set(REDIZ_LANGUAGE_TITLE_${code} ${CMAKE_MATCH_4})
  if(REDIZ_LANGUAGES)
    list(APPEND REDIZ_TEXT_CATALOGUES ${REDIZ_TEXT_DIR}/${code}.po)
  endif()
  list(APPEND REDIZ_LANGUAGES ${code})
endforeach()
list(GET REDIZ_LANGUAGES 0 REDIZ_SOURCE_LANGUAGE)
set(REDIZ_OTHER_LANGUAGES ${REDIZ_LANGUAGES})
list(REMOVE_AT REDIZ_OTHER_LANGUAGES 0)
