# The wine of the end-to-end tests: ACTION start makes one wineserver that stays up for the whole test
# run, then the prefix PREFIX with it (WINE: the command line that starts wine's 64-bit loader); ACTION
# stop ends that server and every wine process in the prefix.
# A server that quits once its last program has ended (Debian's wineserver does at once) can be on its
# way out while the next session connects to it, and that session then ends with nothing printed.
# The servers' and wineboot's messages go to PREFIX/wine.log, so that no process left running holds the
# test's output open; the log is printed when a step fails.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} fixme-all)
set(log ${PREFIX}/wine.log)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_FILE ${log}.step ERROR_FILE ${log}.step)
  file(READ ${log}.step text)
  string(REPLACE ";" " " command "${ARGN}")
  file(APPEND ${log} "$ ${command}\n${text}")
  file(REMOVE ${log}.step)
  set(result ${result} PARENT_SCOPE)
endfunction()

if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY ${PREFIX})
  file(WRITE ${log} "")
  # A server left by a test run that was cut short goes first.
  step(${WINESERVER} -k)
  step(${WINESERVER} -w)
  step(${WINESERVER} -p)
  if(NOT result EQUAL 0)
    file(READ ${log} text)
    message(FATAL_ERROR "wineserver -p failed (${result}):\n${text}")
  endif()
  separate_arguments(wine UNIX_COMMAND "${WINE}")
  step(${wine} wineboot --init)
  if(NOT result EQUAL 0)
    file(READ ${log} text)
    message(FATAL_ERROR "wineboot --init failed (${result}):\n${text}")
  endif()
elseif(ACTION STREQUAL "stop")
  step(${WINESERVER} -k)
  step(${WINESERVER} -w)
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
