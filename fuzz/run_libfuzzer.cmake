# Runs one libFuzzer binary for a fixed number of runs from a fresh corpus folder holding
# copies of its seeds (files and folders), in the current folder, from random seed SEED (1
# when not given).
#   cmake -DFUZZER=BIN -DRUNS=N [-DSEED=S] -DCORPUS=DIR -DSEEDS=a;b;... -P run_libfuzzer.cmake
if(NOT DEFINED SEED)
  set(SEED 1)
endif()
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
set(n 0)
foreach(seed IN LISTS SEEDS)
  math(EXPR n "${n} + 1")
  if(IS_DIRECTORY ${seed})
    file(COPY ${seed}/ DESTINATION ${CORPUS}/${n})
  elseif(EXISTS ${seed})  # seed files of one name from several folders are kept apart
    get_filename_component(name ${seed} NAME)
    configure_file(${seed} ${CORPUS}/${n}-${name} COPYONLY)
  endif()
endforeach()
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=${SEED} ${CORPUS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} ended with ${status}")
endif()
