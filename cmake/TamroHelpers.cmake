# Project-wide CMake helpers.

set(TAMRO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # Debian's JUCE links without these codecs.
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    # VST3 parameter ids stay equal to the parameter index.
    JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# JUCE gives every format's wrapper target the wrapper files of all formats,
# of which all but its own compile to nothing (after parsing JUCE's headers
# each time): each keeps only its own.
function(tamro_trim_plugin_wrappers)
    foreach(format VST3 LV2 Standalone Unity VST AAX)
        if(TARGET juce_audio_plugin_client_${format})
            get_target_property(sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
            list(FILTER sources INCLUDE REGEX "juce_audio_plugin_client_${format}\\.cpp")
            if(sources)
                set_target_properties(juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${sources}")
            endif()
        endif()
    endforeach()
endfunction()

# Adds a plug-in whose shared-code target is the one place JUCE is compiled.
# tamro_add_plugin_target(<target> PRODUCT_NAME <name> PLUGIN_CODE <code> LV2URI <urn> FORMATS ...)
function(tamro_add_plugin_target target)
    cmake_parse_arguments(ARG "" "PRODUCT_NAME;PLUGIN_CODE;LV2URI" "FORMATS" ${ARGN})

    juce_add_plugin(${target}
        PRODUCT_NAME "${ARG_PRODUCT_NAME}"
        COMPANY_NAME "Vantic"
        COMPANY_WEBSITE "https://vantic.invalid"
        COMPANY_EMAIL "mailto:support@vantic.invalid"
        PLUGIN_MANUFACTURER_CODE Vntc
        PLUGIN_CODE ${ARG_PLUGIN_CODE}
        FORMATS ${ARG_FORMATS}
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS TRUE
        COPY_PLUGIN_AFTER_BUILD FALSE
        VST3_CATEGORIES Fx Tools
        AU_MAIN_TYPE kAudioUnitType_MusicEffect
        LV2URI "${ARG_LV2URI}")

    target_compile_definitions(${target}
        PUBLIC ${TAMRO_JUCE_DEFINITIONS}
        # Debian's JUCE ignores the LV2URI argument.
        JucePlugin_LV2URI="${ARG_LV2URI}")

    target_link_libraries(${target}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_processors
            juce::juce_audio_devices
            juce::juce_gui_basics
            juce::juce_graphics
            juce::juce_data_structures
            juce::juce_events
            juce::juce_core
            # Private: handed on, its -O3 came after every option of the
            # targets built on this one and overrode the test files' own.
            # They get the build type's optimisation anyway.
            juce::juce_recommended_config_flags)

    # The LV2 manifest step instantiates the processor at build time: give it
    # a throw-away configuration folder so a build never writes into the
    # builder's own "Vantic Tamro" folder.
    if(TARGET juce_lv2_helper)
        get_target_property(isolated juce_lv2_helper TAMRO_ISOLATED)
        if(NOT isolated)
            target_sources(juce_lv2_helper PRIVATE ${PROJECT_SOURCE_DIR}/tools/isolation/TempConfigHome.cpp)
            set_target_properties(juce_lv2_helper PROPERTIES TAMRO_ISOLATED TRUE)
        endif()
    endif()

    # An interface target that hands JUCE's headers and configuration, exactly
    # as this plug-in compiled them, to our own libraries and tests.
    add_library(${target}_juce_headers INTERFACE)
    target_include_directories(${target}_juce_headers SYSTEM INTERFACE
        $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target}_juce_headers INTERFACE
        $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
endfunction()

# Gives a library of ours the JUCE headers of a plug-in target.
function(tamro_use_juce_of target plugin)
    target_link_libraries(${target} PUBLIC ${plugin}_juce_headers)
endfunction()

# Warnings for our own code (JUCE's headers come in as system headers).
function(tamro_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-deprecated-declarations)
endfunction()

# Unity builds: each batch of a target's files compiles as one source, so
# JUCE's headers, which take most of a small file's compile time, are parsed
# once per batch. Names local to a file (anonymous namespace, static) must
# therefore differ from those of every other file of the same target.
set(TAMRO_UNITY_BATCH_SIZE 8 CACHE STRING "Source files of a library or tool compiled together as one unity source")
function(tamro_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAMRO_UNITY_BATCH_SIZE})
    # Inside a unity source a file counts as included, and GCC then warns for
    # every class of the file that holds a type from the file's anonymous
    # namespace; each such class is still defined in that one source only.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# One layer of our code: a static library of the .cpp files in the given
# folders that links only the layer below it.
# tamro_add_layer(<target> DIRS <folder>... [BELOW <lower layer>] [EXCLUDE <regex>])
function(tamro_add_layer target)
    cmake_parse_arguments(ARG "" "BELOW;EXCLUDE" "DIRS" ${ARGN})
    set(globs)
    foreach(dir ${ARG_DIRS})
        list(APPEND globs ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    add_library(${target} STATIC ${sources})
    if(ARG_BELOW)
        target_link_libraries(${target} PUBLIC ${ARG_BELOW})
    endif()
    tamro_warnings(${target})
    tamro_hidden_in_plugins(${target})
endfunction()

# Code that ends up in a plug-in binary exports nothing, as JUCE's own does:
# a symbol the binary exports is looked up by the loader, for every reference
# to it, each time a host loads the binary (at every scan).
function(tamro_hidden_in_plugins target)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# JUCE's own sources (each module's compiled files and the formats' wrappers),
# as compiled by the targets of the calling folder, take extra compile
# options: source properties belong to a folder, so each folder that compiles
# JUCE calls this. tamro_juce_sources_compile_options(<option>...)
function(tamro_juce_sources_compile_options)
    file(GLOB sources ${JUCE_MODULES_DIR}/*/*.cpp ${JUCE_MODULES_DIR}/*/*.c)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${ARGN}")
endfunction()

# The sanitizer build looks for undefined behaviour in our code. JUCE's
# sources keep AddressSanitizer, so a bad access that our code makes JUCE do
# is still found, but not the undefined-behaviour checks, which doubled their
# compile time (JUCE's 7.0.5 sources also break a few of them harmlessly, such
# as its LV2 wrapper reading host events at the alignment the host gives).
function(tamro_juce_sources_without_ub_checks)
    if(TAMRO_SANITIZE)
        tamro_juce_sources_compile_options(-fno-sanitize=undefined)
    endif()
endfunction()
