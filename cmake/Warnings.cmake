# Every target of the project builds clean under these warnings.
function(dw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
