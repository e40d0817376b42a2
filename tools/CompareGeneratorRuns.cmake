# Runs a generator into one fresh folder and a second generator (the same
# program again, or the same sources built by another compiler) into another,
# and fails unless both wrote the same set of files with the same bytes.
#   GENERATOR, SECOND_GENERATOR  the two programs; the second defaults to the
#                                first
#   FIRST, SECOND                the two folders
#   SECOND_MISSING               what to say when SECOND_GENERATOR was asked
#                                for but is empty
#   RUNS                         how the two runs are named in messages
if(DEFINED SECOND_GENERATOR AND NOT SECOND_GENERATOR)
    message(FATAL_ERROR "${SECOND_MISSING}")
endif()
if(NOT SECOND_GENERATOR)
    set(SECOND_GENERATOR ${GENERATOR})
endif()

foreach(run "${GENERATOR};${FIRST}" "${SECOND_GENERATOR};${SECOND}")
    list(GET run 0 program)
    list(GET run 1 dir)
    file(REMOVE_RECURSE ${dir})
    execute_process(COMMAND ${program} ${dir} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${program} failed (${result}) writing ${dir}")
    endif()
endforeach()

file(GLOB_RECURSE first_files RELATIVE ${FIRST} ${FIRST}/*)
file(GLOB_RECURSE second_files RELATIVE ${SECOND} ${SECOND}/*)
list(SORT first_files)
list(SORT second_files)
if(NOT first_files STREQUAL second_files)
    message(FATAL_ERROR "${RUNS} wrote different files:\n${first_files}\n${second_files}")
endif()
list(LENGTH first_files count)
if(count EQUAL 0)
    message(FATAL_ERROR "the generator wrote nothing")
endif()

set(differing)
foreach(name ${first_files})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST}/${name} ${SECOND}/${name} RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND differing ${name})
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "these differ between ${RUNS}: ${differing}")
endif()
message(STATUS "${count} files identical from ${RUNS}")
