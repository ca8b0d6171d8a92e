# The built-in player's run is recorded frame by frame, and replaying the
# record prints the same report but for the wall time, though the data folder
# has moved on to the next level since.
#   cmake -DAPP=path/to/bombtrail -DWORK=scratch/folder -P RecordedAutoplayReplays.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(record "${WORK}/run.jsonl")

function(run_app out)
  execute_process(COMMAND "${APP}" --headless ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_QUIET
                  TIMEOUT 300)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "bombtrail --headless ${ARGN} failed (${code}): ${text}")
  endif()
  string(REGEX MATCH "{[^\n]*\"frames\"[^\n]*}" report "${text}")
  if(report STREQUAL "")
    message(FATAL_ERROR "no report from bombtrail --headless ${ARGN}: ${text}")
  endif()
  string(JSON report REMOVE "${report}" wallMs)
  set(${out} "${report}" PARENT_SCOPE)
endfunction()

run_app(played --autoplay --seed 11 --record "${record}" --data-dir "${WORK}/played")
file(STRINGS "${record}" lines)
list(LENGTH lines count)
string(JSON frames GET "${played}" frames)
math(EXPR expected "${frames} + 1")
if(NOT count EQUAL expected)
  message(FATAL_ERROR "the record holds ${count} lines for ${frames} frames: ${played}")
endif()
string(JSON state GET "${played}" state)
if(NOT state STREQUAL "Win")
  message(FATAL_ERROR "the built-in player did not win: ${played}")
endif()

run_app(replayed --replay "${record}" --data-dir "${WORK}/played")
string(JSON same EQUAL "${played}" "${replayed}")
if(NOT same)
  message(FATAL_ERROR "the replay's report differs:\n  played   ${played}\n  replayed ${replayed}")
endif()
file(REMOVE_RECURSE "${WORK}")
