# A folder of platform/ compiles against its own include tree (platform/CMakeLists.txt): a header
# of a folder it stands on is found, one of a folder above or beside it is not. Each case
# compiles a one-line file in a folder's tree, as the folder's library is compiled.
# Run as: cmake -DCXX=<compiler> -DTREES=<build>/include -DWORK=<dir> -P forbidden_include.cmake
set(cases
  # tree     header                                   builds
  "pictures  platform/pictures/image_file.h           yes"
  "pictures  platform/core/errors.h                   yes"
  "pictures  platform/render/renderer.h               no"
  "core      platform/ui/image.h                      no"
  "ui        platform/runtime/runtime.h               yes"
  "ui        platform/render/render_target.h          no"
  "render    platform/window/window.h                 yes"
  "ads       platform/render/renderer.h               no"
  "input     platform/ui/event_system.h               no")
file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(case IN LISTS cases)
  string(REGEX MATCHALL "[^ ]+" fields "${case}")
  list(GET fields 0 tree)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  string(MAKE_C_IDENTIFIER "${tree}_${header}" name)
  file(WRITE ${WORK}/${name}.cpp "#include \"${header}\"\n")
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${TREES}/${tree} ${WORK}/${name}.cpp
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "yes" AND NOT status EQUAL 0)
    message(SEND_ERROR "platform/${tree} cannot include ${header}, which it may:\n${errors}")
  elseif(expected STREQUAL "no" AND status EQUAL 0)
    message(SEND_ERROR "platform/${tree} builds with ${header}, which it may not include")
  elseif(expected STREQUAL "no" AND NOT errors MATCHES "${header}: No such file")
    # Refused, but for another reason than the header being out of the folder's reach.
    message(SEND_ERROR "platform/${tree} with ${header} fails otherwise:\n${errors}")
  endif()
endforeach()
