# Run by the build (cmake -P): renders the windows of both programs with the screenshot tools, then
# builds both manuals.
# Any failure stops the build with the tool's own output, so that a broken picture or source is seen.
foreach(var SCREENSHOTS BACKUPSHOTS MANUALPDF PICTURES DOCS OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildManuals.cmake needs -D${var}=...")
  endif()
endforeach()

# No window may open on the desktop of whoever builds, and no picture of an earlier run may stand in
# for one the screenshot tool no longer renders.
set(ENV{QT_QPA_PLATFORM} offscreen)
file(REMOVE_RECURSE ${PICTURES})

foreach(tool ${SCREENSHOTS} ${BACKUPSHOTS})
  execute_process(COMMAND ${tool} ${PICTURES}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 600)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the manuals failed: the screenshot tool ${tool} could not render the "
                        "windows (${result}). Its output:\n${output}")
  endif()
endforeach()

foreach(manual dwell ReportManager)
  execute_process(COMMAND ${MANUALPDF} --pictures ${PICTURES} --out ${OUT}/${manual}.pdf ${DOCS}/${manual}.md
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 300)
  if(NOT result EQUAL 0)
    file(REMOVE ${OUT}/${manual}.pdf)
    message(FATAL_ERROR "Building the manual ${manual}.pdf failed (${result}):\n${output}")
  endif()
  string(REGEX MATCH "wrote [^\n]*" written "${output}")
  message(STATUS "${written}")
endforeach()
