# tarno_patch_juce_vst3_wrapper(): makes the plug-in compile JUCE's VST3 wrapper with
# vst3-state-reading.patch applied (the patch file says what it changes and why).
#
# The JUCE tree is never changed: other builds share it, and it may be a developer's own
# checkout. The wrapper source is copied into the build folder and patched there, and the
# juce_audio_plugin_client_VST3 target compiles that copy in place of the original (the wrapper
# names its neighbours with angle-bracket module paths, so the copy finds them). Git applies
# the patch, or GNU patch where Git is not found. Configure runs again when the patch or the
# original changes, and fails when the patch does not apply to this JUCE's wrapper.
#
# Call it after JUCE's add_subdirectory.
function(tarno_patch_juce_vst3_wrapper)
    set(wrapper_target juce_audio_plugin_client_VST3)
    set(wrapper_name juce_audio_plugin_client_VST3)
    set(patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/vst3-state-reading.patch")
    set(work_dir "${CMAKE_BINARY_DIR}/juce-patched")

    if(NOT TARGET ${wrapper_target})
        message(FATAL_ERROR "JUCE made no ${wrapper_target} target, so its VST3 wrapper cannot be patched")
    endif()

    # The source JUCE compiles: the .cpp, or on Apple the .mm that includes it.
    get_target_property(sources ${wrapper_target} INTERFACE_SOURCES)
    set(compiled_source "")

    foreach(source IN LISTS sources)
        if(source MATCHES "/juce_audio_plugin_client/${wrapper_name}\\.(cpp|mm)$")
            set(compiled_source "${source}")
        endif()
    endforeach()

    if(compiled_source STREQUAL "")
        message(FATAL_ERROR "${wrapper_target} does not compile ${wrapper_name}.cpp: this JUCE's VST3 wrapper is not the one "
                            "${patch_file} was made for")
    endif()

    get_filename_component(module_dir "${compiled_source}" DIRECTORY)
    get_filename_component(compiled_name "${compiled_source}" NAME)
    set(original "${module_dir}/${wrapper_name}.cpp")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch_file}")

    # Both sides get LF line ends: JUCE's sources come with CR LF, and a Windows checkout of this
    # repository may give the patch CR LF too.
    set(apply_dir "${work_dir}/apply")
    set(applied "${apply_dir}/modules/juce_audio_plugin_client/${wrapper_name}.cpp")
    file(REMOVE_RECURSE "${apply_dir}")
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${applied}" "${text}")
    file(READ "${patch_file}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work_dir}/${wrapper_name}.patch" "${text}")

    find_package(Git QUIET)

    if(GIT_FOUND)
        # Outside any repository (the build folder may lie inside one), git apply patches the
        # files below the working directory.
        set(apply_command "${CMAKE_COMMAND}" -E env "GIT_CEILING_DIRECTORIES=${work_dir}"
                          "${GIT_EXECUTABLE}" apply --whitespace=nowarn "${work_dir}/${wrapper_name}.patch")
    else()
        find_program(TARNO_PATCH_EXECUTABLE patch)

        if(NOT TARNO_PATCH_EXECUTABLE)
            message(FATAL_ERROR "Applying ${patch_file} to JUCE's VST3 wrapper needs Git or GNU patch, and neither was found. "
                                "Install Git (or put its folder on PATH), or pass -DGIT_EXECUTABLE=<path to git>.")
        endif()

        set(apply_command "${TARNO_PATCH_EXECUTABLE}" -p1 --batch --forward --fuzz=0 --no-backup-if-mismatch
                          -i "${work_dir}/${wrapper_name}.patch")
    endif()

    execute_process(COMMAND ${apply_command}
                    WORKING_DIRECTORY "${apply_dir}"
                    RESULT_VARIABLE result
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch_file} does not apply to JUCE's VST3 wrapper ${original}: this JUCE's wrapper differs "
                            "from the one the patch was made for (JUCE 8.0.6). Make the patch again for this wrapper.\n${output}")
    endif()

    # Copied only when it differs, so a configure run alone does not rebuild the wrapper.
    set(patched_dir "${work_dir}/juce_audio_plugin_client")
    file(MAKE_DIRECTORY "${patched_dir}")
    file(COPY_FILE "${applied}" "${patched_dir}/${wrapper_name}.cpp" ONLY_IF_DIFFERENT)

    if(NOT compiled_name STREQUAL "${wrapper_name}.cpp")
        file(COPY_FILE "${compiled_source}" "${patched_dir}/${compiled_name}" ONLY_IF_DIFFERENT)
    endif()

    list(FIND sources "${compiled_source}" index)
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${patched_dir}/${compiled_name}")
    set_property(TARGET ${wrapper_target} PROPERTY INTERFACE_SOURCES "${sources}")
    message(STATUS "JUCE's VST3 wrapper: compiling ${patched_dir}/${compiled_name}, patched with ${patch_file}")
endfunction()
