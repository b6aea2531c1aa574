# Every test program is a Windows executable; CTest runs it through Wine in
# the build tree's private prefix (scripts/wine-run).

set(LIRVO_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR})

# lirvo_add_test(NAME SOURCES src... [LIBS lib...])
function(lirvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE lirvo_options lirvo_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
    add_test(NAME ${name}
        COMMAND ${LIRVO_WINE_RUN} $<TARGET_FILE:${name}> --gtest_color=no
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# The ANSI code pages scripts/wine-run can make a prefix for, read from the
# script that maps them to locales so that the two lists cannot drift apart.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/wine/code-pages.sh LIRVO_KNOWN_CODE_PAGES
    REGEX "^LIRVO_CODE_PAGES=")
string(REGEX REPLACE "^LIRVO_CODE_PAGES=\"([0-9 ]+)\"$" "\\1" LIRVO_KNOWN_CODE_PAGES "${LIRVO_KNOWN_CODE_PAGES}")
separate_arguments(LIRVO_KNOWN_CODE_PAGES UNIX_COMMAND "${LIRVO_KNOWN_CODE_PAGES}")

# lirvo_add_code_page_runs(TARGET CODE_PAGES cp... FILTER gtest-filter
#                          [RESOURCE_LOCK lock...])
# Runs the tests FILTER picks from TARGET (a lirvo_add_test program) once more
# under each code page, as TARGET_cpN in a prefix of that ANSI code page
# (LIRVO_CODE_PAGE, see scripts/wine/env.sh). Each prefix has a user profile
# of its own, so "wine_user_profile" becomes a lock of that code page's
# profile, with "screen" beside it; the display and the clipboard are
# shared, so other locks stay.
function(lirvo_add_code_page_runs target)
    cmake_parse_arguments(ARG "" "FILTER" "CODE_PAGES;RESOURCE_LOCK" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_CODE_PAGES OR NOT ARG_FILTER)
        message(FATAL_ERROR "lirvo_add_code_page_runs(${target}): needs CODE_PAGES and FILTER"
            " (unparsed: ${ARG_UNPARSED_ARGUMENTS})")
    endif()
    string(REGEX REPLACE "([][.*+?^$()|])" "\\\\\\1" filter_pattern "${ARG_FILTER}")
    foreach(code_page IN LISTS ARG_CODE_PAGES)
        if(NOT code_page IN_LIST LIRVO_KNOWN_CODE_PAGES)
            message(FATAL_ERROR "lirvo_add_code_page_runs(${target}): no prefix is made for code page"
                " ${code_page} (known: ${LIRVO_KNOWN_CODE_PAGES})")
        endif()
        set(locks "")
        foreach(lock IN LISTS ARG_RESOURCE_LOCK)
            # 936 runs in the tree's own prefix, whose profile the other tests share.
            if(lock STREQUAL "wine_user_profile" AND NOT code_page STREQUAL "936")
                set(lock wine_user_profile_cp${code_page})
                # In the usual prefix the profile's lock also kept these tests
                # apart from the walkthrough, whose real clicks and keys go to
                # whatever window is under them on the shared display; in a
                # prefix of their own they need the display's lock for that.
                list(APPEND locks screen)
            endif()
            list(APPEND locks ${lock})
        endforeach()
        list(REMOVE_DUPLICATES locks)
        set(name ${target}_cp${code_page})
        add_test(NAME ${name}
            COMMAND ${LIRVO_WINE_RUN} $<TARGET_FILE:${target}> --gtest_color=no
                --gtest_filter=${ARG_FILTER}
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        # A filter that no longer matches any test would pass while proving
        # nothing: a run of no tests fails. Only the program's own first lines
        # count, as the children some tests start report runs of their own.
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT LIRVO_CODE_PAGE=${code_page}
            LABELS code_page
            TIMEOUT 300
            FAIL_REGULAR_EXPRESSION "Google Test filter = ${filter_pattern}[\r\n]+\\[==========\\] Running 0 tests")
        if(locks)
            set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
        endif()
    endforeach()
endfunction()
