# Small helpers shared by every CMakeLists of the tree.

# Adds every sub-folder of the current folder that has a CMakeLists.txt,
# so a new subsystem or plug-in joins the build by existing.
function(harmovo_add_subdirectories)
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
           AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# harmovo_add_test(<name> LABELS <label...> SOURCES <file...> [LIBS <lib...>]
#                  [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>] [XVFB])
# One Qt Test executable. Test programs live in their own bundle tree
# (build/testbundle/Contents/bin) so that bundle-relative lookups never
# reach the shipped stage. The common test main gives every test a private
# home folder and installation configuration. XVFB runs the test on the xcb
# platform in an X server of its own (xvfb-run), for cases that need a real
# pointer; such tests run one at a time.
function(harmovo_add_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "LABELS;SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE harmovo-testsupport Qt5::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/testbundle/Contents/bin"
        INSTALL_RPATH "${HARMOVO_STAGE}/lib;$ORIGIN/../lib")
    set(platform offscreen)
    if(T_XVFB)
        set(platform xcb)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK xvfb)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};HARMOVO_AUDIO_OUTPUT=null;HARMOVO_INSTALLATION=${CMAKE_SOURCE_DIR}/tests/fixtures/installation.ini;HARMOVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};HARMOVO_STAGE_DIR=${HARMOVO_STAGE};${T_ENVIRONMENT}")
endfunction()

# harmovo_add_fuzzer(<name> SOURCES <file...> [LIBS <lib...>])
# libFuzzer targets build only with clang; tools/fuzz.sh configures such a build.
function(harmovo_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT HARMOVO_FUZZ)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz"
        INSTALL_RPATH "${HARMOVO_STAGE}/lib")
    set_property(GLOBAL APPEND PROPERTY HARMOVO_FUZZ_TARGETS ${name})
endfunction()

# harmovo_add_plugin(<target> OUTPUT_NAME <name> SOURCES <file...> [LIBS <lib...>]
#                    [DESTINATION <folder>] [PLAIN])
# One widget plug-in of the form loader: a MODULE library lib<name>.so staged
# into Contents/Resources/3rd/dylib/plugin (or DESTINATION), with hidden
# symbol visibility, linked with the interfaces library and the factory code
# of Ui/plug-in/common. A PLAIN plug-in is one that QPluginLoader loads by
# its interface identifier and needs no factory code. The interface headers
# are moc'ed only in the interfaces library: a plug-in lists only its own
# headers as sources.
function(harmovo_add_plugin target)
    cmake_parse_arguments(P "PLAIN" "OUTPUT_NAME;DESTINATION" "SOURCES;LIBS" ${ARGN})
    if(NOT P_OUTPUT_NAME)
        message(FATAL_ERROR "harmovo_add_plugin(${target}): OUTPUT_NAME is required")
    endif()
    if(NOT P_DESTINATION)
        set(P_DESTINATION "${HARMOVO_STAGE}/Resources/3rd/dylib/plugin")
    endif()
    add_library(${target} MODULE ${P_SOURCES})
    set_property(GLOBAL APPEND PROPERTY HARMOVO_PLUGIN_TARGETS ${target})
    if(P_PLAIN)
        target_link_libraries(${target} PRIVATE harmovo-interfaces ${P_LIBS})
    else()
        target_link_libraries(${target} PRIVATE harmovo-interfaces harmovo-plugin-common ${P_LIBS})
    endif()
    file(RELATIVE_PATH to_lib "${P_DESTINATION}" "${HARMOVO_STAGE}/lib")
    set_target_properties(${target} PROPERTIES
        PREFIX "lib"
        OUTPUT_NAME "${P_OUTPUT_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "${P_DESTINATION}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        INSTALL_RPATH "$ORIGIN/${to_lib}")
endfunction()

# The artwork generator (tools/artwork) paints the plug-ins' compiled-in
# pictures into HARMOVO_ARTWORK_DIR/<group>/ with HARMOVO_ARTWORK_DIR/<group>.qrc.
set(HARMOVO_ARTWORK_DIR "${CMAKE_BINARY_DIR}/artwork")
set(HARMOVO_ARTWORK_STAMP "${HARMOVO_ARTWORK_DIR}/artwork.stamp")

# harmovo_add_artwork_resources(<target> <group>)
# Compiles the pictures of the manifest section [qrc <group> ...] into
# <target> (a plug-in or an executable, not a static library, whose unused
# object files the linker would drop). Their resource paths are the paths of
# the manifest, e.g. ":/main/setting_nor.png".
function(harmovo_add_artwork_resources target group)
    set(source "${CMAKE_CURRENT_BINARY_DIR}/artwork_${group}.cpp")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND Qt5::rcc --name "artwork_${group}" --output "${source}" "${HARMOVO_ARTWORK_DIR}/${group}.qrc"
        DEPENDS harmovo-artwork-pictures "${HARMOVO_ARTWORK_STAMP}"
        COMMENT "Compiling the artwork of ${group} into ${target}"
        VERBATIM)
    set_source_files_properties("${source}" PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE "${source}")
    add_dependencies(${target} harmovo-artwork-pictures)
endfunction()
