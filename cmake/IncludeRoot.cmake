# Each platform library exports an include root of its own that holds just its folder, so that
# `#include "engine/Table.h"` works only in targets that link the engine.
function(dw_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  # A folder such as "report/model" gives `#include "report/model/Report.h"`.
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
