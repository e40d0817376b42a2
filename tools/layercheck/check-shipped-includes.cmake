# cmake -DROOT=<source tree> -DBUILD=<build tree> -DFILE_LIST=<file> -DSEARCH_LIST=<file>
#       -DFORBIDDEN=<folder;...> -DSTAMP=<file> -P check-shipped-includes.cmake
#
# Writes <STAMP>.d, which names every file read, for the build to know when
# to run it again; touches STAMP when nothing is wrong.
#
# Fails when one of the files named in FILE_LIST (a CMake list: the code of
# the shipped layers) includes a file of one of the FORBIDDEN folders of ROOT,
# itself or through other files of the tree. Such an include compiles, and
# its inline code links into the plug-in, where neither the link check nor
# the shipped-symbol check sees it: test scaffolding would ship quietly.
#
# An include is looked up as the compiler does for our code: beside the
# including file, then in the include folders named in SEARCH_LIST (a CMake
# list) that lie in the source tree. Headers found nowhere in the source tree
# (JUCE's, the system's, generated ones) are not followed.

cmake_minimum_required(VERSION 3.24)

file(READ "${FILE_LIST}" FILES)
file(READ "${SEARCH_LIST}" all_search_folders)
set(search_folders)
foreach(folder ${all_search_folders})
    string(FIND "${folder}/" "${ROOT}/" in_sources)
    string(FIND "${folder}/" "${BUILD}/" in_build)
    if(in_sources EQUAL 0 AND NOT in_build EQUAL 0)
        list(APPEND search_folders "${folder}")
    endif()
endforeach()
set(forbidden_names)
foreach(folder ${FORBIDDEN})
    list(APPEND forbidden_prefixes "${ROOT}/${folder}/")
    list(APPEND forbidden_names "${folder}/")
endforeach()
list(JOIN forbidden_names " or " forbidden_names)

function(forbidden_folder_of file out)
    set(${out} "" PARENT_SCOPE)
    foreach(prefix ${forbidden_prefixes})
        string(FIND "${file}" "${prefix}" at)
        if(at EQUAL 0)
            set(${out} "${prefix}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

function(resolve_include includer path out)
    get_filename_component(beside "${includer}" DIRECTORY)
    foreach(base "${beside}" ${search_folders})
        get_filename_component(candidate "${path}" ABSOLUTE BASE_DIR "${base}")
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
            set(${out} "${candidate}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

function(relative file out)
    file(RELATIVE_PATH rel "${ROOT}" "${file}")
    set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# A walk over the include graph from every shipped file at once; each file
# is read once, and remembers which file first reached it, for the message.
set(queue ${FILES})
foreach(file ${FILES})
    string(MD5 key "${file}")
    set(seen_${key} TRUE)
endforeach()

set(failures 0)
set(read)
while(queue)
    list(POP_FRONT queue file)
    string(REPLACE " " "\\ " escaped "${file}")
    string(APPEND read " ${escaped}")
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" path "${line}")
        resolve_include("${file}" "${path}" target)
        if(target STREQUAL "")
            continue()
        endif()

        forbidden_folder_of("${target}" folder)
        if(NOT folder STREQUAL "")
            # Back to the shipped file the walk started from.
            set(chain)
            set(at "${file}")
            while(TRUE)
                string(MD5 key "${at}")
                if(NOT DEFINED reached_from_${key})
                    break()
                endif()
                relative("${at}" rel)
                list(PREPEND chain "${rel}")
                set(at "${reached_from_${key}}")
            endwhile()
            relative("${at}" origin)
            relative("${target}" included)
            set(through "")
            if(chain)
                list(JOIN chain " -> " joined)
                set(through " (through ${joined})")
            endif()
            message(SEND_ERROR "${origin} includes ${included}${through}: code of a shipped layer includes nothing of ${forbidden_names}")
            math(EXPR failures "${failures} + 1")
            continue()
        endif()

        string(MD5 key "${target}")
        if(NOT seen_${key})
            set(seen_${key} TRUE)
            set(reached_from_${key} "${file}")
            list(APPEND queue "${target}")
        endif()
    endforeach()
endwhile()

file(WRITE "${STAMP}.d" "${STAMP}:${read}\n")
if(failures EQUAL 0)
    file(TOUCH "${STAMP}")
endif()
