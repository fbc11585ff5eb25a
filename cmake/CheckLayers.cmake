# Checks that every project include under src/ points down the layers, never
# up:
#
#   core                                   the analyser's own logic; includes
#                                          only core and the standard library
#   geometry                               window placement on the desktop;
#                                          includes only geometry and the
#                                          standard library
#   recording                              audio files read and written;
#                                          includes only core
#   platform/*                             adapters to Qt, audio and the file
#                                          system; include core, geometry and
#                                          platform
#   capture, display, settings, snapshot   include core, geometry, recording,
#                                          platform and each other
#   features                               the interface of the features and
#                                          of their host; includes the above
#   measure, displayoptions, input,        one feature each; include the
#   resolution                             above, never one another
#   cli                                    the command-line modes, without a
#                                          display: include core, recording
#                                          and the Qt-free parts of the
#                                          feature folders
#   shell                                  the program's windows and the
#                                          wiring of the features; anything
#
# Run as a script: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# Prints "<file>:<line>: includes "<header>": <folder> may not include
# <folder>" for each offending include (and each folder missing from the
# table below) and fails if there is any; otherwise prints a summary.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()

# Each folder and the folders it may include (besides itself).
set(middle capture display settings snapshot)
set(platform platform/audio platform/files platform/qt)
set(allowed_core "")
set(allowed_geometry "")
set(allowed_recording core)
foreach(adapter IN LISTS platform)
  string(REPLACE "/" "_" key "${adapter}")
  set(allowed_${key} core geometry ${platform})
endforeach()
foreach(folder IN LISTS middle)
  set(allowed_${folder} core geometry recording ${platform} ${middle})
endforeach()
set(allowed_features core geometry recording ${platform} ${middle})
set(feature_folders measure displayoptions input resolution recorder player access scales pictures)
foreach(folder IN LISTS feature_folders)
  set(allowed_${folder} core geometry recording ${platform} ${middle} features)
endforeach()
set(allowed_cli core recording ${feature_folders})
set(allowed_shell core geometry recording ${platform} ${middle} features ${feature_folders} cli)
set(layered core geometry recording ${platform} ${middle} features ${feature_folders} cli shell)

# The layer folder of a path relative to src/ ("platform/qt/Panel.h" ->
# "platform/qt"), or "" for a path outside every folder.
function(layer_of path out)
  string(REGEX MATCH "^platform/[^/]+" folder "${path}")
  if(NOT folder)
    string(REGEX MATCH "^[^/]+/" folder "${path}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(problems 0)
set(checked 0)
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(NOT from IN_LIST layered)
    message("${source}: folder \"${from}\" has no place in the layers of cmake/CheckLayers.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  string(REPLACE "/" "_" key "${from}")
  file(STRINGS "${SOURCE_DIR}/${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    layer_of("${header}" to)
    # Only headers of the project's own folders are layered.
    if(NOT to OR NOT IS_DIRECTORY "${SOURCE_DIR}/${to}")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    if(to STREQUAL from OR to IN_LIST allowed_${key})
      continue()
    endif()
    message("src/${source}:${number}: includes \"${header}\": ${from} may not include ${to}")
    math(EXPR problems "${problems} + 1")
  endforeach()
endforeach()

list(LENGTH sources files)
if(problems GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${problems} include(s) against the layers")
endif()
message("CheckLayers: ${checked} project includes in ${files} files point down the layers")
