# Checks that every C++ file under src/, tests/ and bench/ is laid out as
# the .clang-format at the top of the tree says.
#
# Run as a script:
#   cmake -DSOURCE_DIR=<top> [-DCLANG_FORMAT=<program>] -P CheckFormat.cmake
# Prints clang-format's complaints (file, line, the lines it would change)
# and fails if there is any; otherwise prints how many files it checked.
# To fix the layout, run clang-format -i on the files it names.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckFormat: SOURCE_DIR is not set")
endif()
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "CheckFormat: clang-format not found (Debian package clang-format)")
endif()

set(sources "")
foreach(folder src tests bench)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "CheckFormat: no C++ files under ${SOURCE_DIR}/src, tests or bench")
endif()

execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckFormat: the files above differ from .clang-format's layout")
endif()
message("CheckFormat: ${count} files match .clang-format")
