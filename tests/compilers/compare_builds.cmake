# Two builds of these sources, made by different compilers, must make the same programs: the
# same data files from the tools, the same screens, traces, planes and written files for the
# same keys (the game's on the shipped scenario and on the tests' small one, which the fuzz
# seeds hold), and the same yearly lines of computer-only play.
#   cmake -DOURS=BUILD -DOTHER=BUILD -DKEYS=DIR -DWORK=DIR -P compare_builds.cmake
# KEYS holds game/*.keys (the first line may be "# seed N") and editor/*.keys.
set(failed 0)
macro(differs what)
  message(SEND_ERROR "${what}")
  set(failed 1)
endmacro()

foreach(name data/REDIZ.INI data/rediz.cg2 data/rediz.map fuzz-seeds/REDIZ.INI fuzz-seeds/rediz.sav)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OURS}/${name} ${OTHER}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    differs("the data file ${name} differs between the builds")
  endif()
endforeach()

# Runs one build's program in a fresh copy of the game folder; leaves the folder's files
# (dump, trace, plane and whatever the program wrote) and its status and output there.
function(run_program build program data folder keys seed)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  file(COPY ${data}/REDIZ.INI ${data}/rediz.cg2 ${data}/rediz.map DESTINATION ${folder})
  execute_process(COMMAND ${build}/${program} --host=headless --keys=${keys} --seed=${seed}
                          --dump=dump.txt --trace=trace.txt --plane=plane.pbm
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status
                  OUTPUT_FILE ${folder}/out.txt ERROR_FILE ${folder}/err.txt)
  file(WRITE ${folder}/status.txt "${status}\n")
endfunction()

function(compare_runs program data keys)
  get_filename_component(name ${keys} NAME_WE)
  get_filename_component(data_name ${data} NAME)
  set(name ${data_name}-${name})
  file(STRINGS ${keys} first LIMIT_COUNT 1)
  set(seed 1)
  if(first MATCHES "^# seed ([0-9]+)")
    set(seed ${CMAKE_MATCH_1})
  endif()
  set(ours_dir ${WORK}/${program}-${name}/ours)
  set(other_dir ${WORK}/${program}-${name}/other)
  run_program(${OURS} ${program} ${data} ${ours_dir} ${keys} ${seed})
  run_program(${OTHER} ${program} ${data} ${other_dir} ${keys} ${seed})
  file(GLOB ours_files RELATIVE ${ours_dir} ${ours_dir}/*)
  file(GLOB other_files RELATIVE ${other_dir} ${other_dir}/*)
  if(NOT ours_files STREQUAL other_files)
    differs("${program} ${name}: the builds left other files (${ours_files} | ${other_files})")
    return()
  endif()
  foreach(file IN LISTS ours_files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ours_dir}/${file} ${other_dir}/${file}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      differs("${program} ${name}: ${file} differs (see ${ours_dir} and ${other_dir})")
    endif()
  endforeach()
endfunction()

file(GLOB game_keys ${KEYS}/game/*.keys)
file(GLOB editor_keys ${KEYS}/editor/*.keys)
foreach(keys IN LISTS game_keys)
  compare_runs(rediz ${OURS}/data ${keys})
  compare_runs(rediz ${OURS}/fuzz-seeds ${keys})
endforeach()
foreach(keys IN LISTS editor_keys)
  compare_runs(rediz_edit ${OURS}/data ${keys})
endforeach()

foreach(seed 3 200)
  set(lines)
  foreach(build ${OURS} ${OTHER})
    set(folder ${WORK}/autoplay-${seed})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    file(COPY ${OURS}/data/REDIZ.INI ${OURS}/data/rediz.cg2 ${OURS}/data/rediz.map DESTINATION ${folder})
    execute_process(COMMAND ${build}/rediz --autoplay=150 --seed=${seed} WORKING_DIRECTORY ${folder}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    list(APPEND lines "${status}\n${out}${err}")
  endforeach()
  list(GET lines 0 ours)
  list(GET lines 1 other)
  if(NOT ours STREQUAL other)
    differs("150 years of autoplay with seed ${seed} differ:\n${ours}\n---\n${other}")
  endif()
endforeach()

list(LENGTH game_keys games)
list(LENGTH editor_keys edits)
if(NOT failed)
  message(STATUS "${games} games, ${edits} editor sessions and 2 autoplays alike in both builds")
endif()
