# Writes the program directory's version.txt with an empty first line, unless the file exists.
if(NOT EXISTS "${VERSION_FILE}")
  file(WRITE "${VERSION_FILE}" "\n")
endif()
