# Turns the suites of a test program into CTest tests. A suite always runs whole in one process:
# starting a sanitized program, its window system and its leak check once per suite instead of
# once per test keeps the run short.
#
# Script mode (after the program is built), with TEST_EXECUTABLE and SUITE_LIST defined: writes
# the program's suites to SUITE_LIST, one per line.
#
# Included by CTest, with TEST_EXECUTABLE, SUITE_LIST, SUITE_TIMEOUT and SUITE_COSTS defined: adds
# one test per suite, named after it (`ctest -R Suite`). With ORVANE_TEST_BATCHES=N in the
# environment, the suites are dealt in turn into N tests named "suites-NN" instead: each start of
# a sanitized program costs about two seconds of CPU, which a run of a few hundred suites on two
# cores feels.
#
# SUITE_COSTS lists the suites that take long, as "Suite=seconds": each runs as a test of its own
# whose COST is those seconds, and a batch costs three seconds per suite it holds, what one of
# the others takes on average, so that a batch is started beside the long suites as its length
# calls for rather than after every one of them. CTest starts the
# costliest tests first when it has no times of its own yet (a fresh build folder), so that no
# long suite is left to run alone at the end while the other cores wait. A listed suite that is
# no longer there fails the run under a test of its name, so that the list is kept up to date.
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
file(STRINGS "${SUITE_LIST}" suites)

function(add_suite_test name filter cost)
  add_test("${name}" "${TEST_EXECUTABLE}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${SUITE_TIMEOUT} COST ${cost})
endfunction()

set(long_suites "")
foreach(entry IN LISTS SUITE_COSTS)
  string(REGEX MATCH "^(.+)=([0-9]+)$" entry "${entry}")
  list(FIND suites "${CMAKE_MATCH_1}" found)
  if(found EQUAL -1)
    add_test("${CMAKE_MATCH_1}_LISTED_IN_SUITE_COSTS_IS_GONE" "${CMAKE_MATCH_1}_LISTED_IN_SUITE_COSTS_IS_GONE")
    continue()
  endif()
  add_suite_test("${CMAKE_MATCH_1}" "${CMAKE_MATCH_1}.*" ${CMAKE_MATCH_2})
  list(APPEND long_suites "${CMAKE_MATCH_1}")
endforeach()
if(long_suites)
  list(REMOVE_ITEM suites ${long_suites})
endif()

set(batches "$ENV{ORVANE_TEST_BATCHES}")
if(batches MATCHES "^[1-9][0-9]*$")
  # Neighbouring suites often come from one file and weigh alike: dealing them in turn spreads
  # the heavy ones over the batches.
  set(index 0)
  foreach(suite IN LISTS suites)
    math(EXPR batch "${index} % ${batches} + 101")
    list(APPEND batch_${batch} "${suite}.*")
    math(EXPR index "${index} + 1")
  endforeach()
  math(EXPR last "${batches} + 100")
  foreach(batch RANGE 101 ${last})
    if(DEFINED batch_${batch})
      list(LENGTH batch_${batch} count)
      math(EXPR cost "${count} * 3")
      list(JOIN batch_${batch} ":" filter)
      string(SUBSTRING "${batch}" 1 2 number)
      add_suite_test("suites-${number}" "${filter}" ${cost})
    endif()
  endforeach()
else()
  foreach(suite IN LISTS suites)
    add_suite_test("${suite}" "${suite}.*" 1)
  endforeach()
endif()
