# Turns the suites of a test program into CTest tests. A suite always runs whole in one process:
# starting a sanitized program, its window system and its leak check once per suite instead of
# once per test keeps the run short.
#
# Script mode (after the program is built), with TEST_EXECUTABLE and SUITE_LIST defined: writes
# the program's suites to SUITE_LIST, one per line.
#
# Included by CTest, with TEST_EXECUTABLE, SUITE_LIST, SUITE_SECONDS and SUITE_TIMEOUT defined: adds
# one test per suite, named after it (`ctest -R Suite`). With ORVANE_TEST_BATCHES=N in the
# environment, the suites are shared out into N tests instead (deal_suites.py): each start of a
# sanitized program costs about two seconds of CPU, which a run of a few hundred suites on two
# cores feels.
#
# SUITE_SECONDS holds what each suite took in the test command on two cores. A test's COST is
# the seconds of its suites: CTest starts the costliest first when it has no times of its own
# yet (a fresh build folder), so that no long one is left to run alone at the end while the
# other cores wait. Its time limit is SUITE_TIMEOUT seconds, or ten times its cost where that is
# longer: it is there to end a hang, and a machine some times slower than the one the seconds
# were taken on must still pass.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # Suites start at the first column and end with a dot; tests are indented under them.
    if(line MATCHES "^([^ #][^ ]*)\\.")
      string(APPEND suites "${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  file(WRITE "${SUITE_LIST}" "${suites}")
  return()
endif()

if(NOT EXISTS "${SUITE_LIST}")
  add_test(orvane_tests_NOT_BUILT orvane_tests_NOT_BUILT)
  return()
endif()
set(batches "$ENV{ORVANE_TEST_BATCHES}")
if(NOT batches MATCHES "^[1-9][0-9]*$")
  set(batches "")
endif()
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)
execute_process(COMMAND python3 "${here}/deal_suites.py" "${SUITE_LIST}" "${SUITE_SECONDS}" ${batches}
                OUTPUT_VARIABLE dealt ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "Dealing the suites failed (${result}):\n${errors}")
  add_test(orvane_tests_SUITES_NOT_DEALT orvane_tests_SUITES_NOT_DEALT)
  return()
endif()
# A table that does not fit the program (a suite it lacks, one that is gone) is said in one line.
string(STRIP "${errors}" errors)
if(errors)
  message(NOTICE "${errors}")
endif()
string(REPLACE "\n" ";" dealt "${dealt}")
foreach(test IN LISTS dealt)
  if(test MATCHES "^([^|]+)\\|([0-9]+)\\|(.+)$")
    add_test("${CMAKE_MATCH_1}" "${TEST_EXECUTABLE}" "--gtest_filter=${CMAKE_MATCH_3}")
    math(EXPR timeout "${CMAKE_MATCH_2} * 10")
    if(timeout LESS SUITE_TIMEOUT)
      set(timeout ${SUITE_TIMEOUT})
    endif()
    set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES TIMEOUT ${timeout} COST ${CMAKE_MATCH_2})
  endif()
endforeach()
