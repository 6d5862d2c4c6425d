# The layering check itself: on a small tree with one violation of each kind it must fail and name
# each one; on the same tree without them it must pass. Run with cmake -P (CHECK_SCRIPT, WORK_DIR).
cmake_minimum_required(VERSION 3.25)

set(root "${WORK_DIR}/src")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${root}/profile" "${root}/ui" "${root}/layout" "${WORK_DIR}/qt/QtGui" "${WORK_DIR}/qt/QtWidgets")
file(WRITE "${WORK_DIR}/qt/QtGui/QImage" "")
file(WRITE "${WORK_DIR}/qt/QtWidgets/QWidget" "")

function(write_tree bad)
  set(extra_core "")
  set(extra_layout "")
  if(bad)
    set(extra_core "#include \"ui/panel.h\"\n")
    set(extra_layout "#include <QImage>\n")
  endif()
  file(WRITE "${root}/profile/image.h" "#pragma once\n#include <QString>\n${extra_core}")
  file(WRITE "${root}/profile/image.cpp" "#include \"profile/image.h\"\n#include \"profile/bytes.h\"\n")
  # Reached only through another core header: the check follows includes.
  if(bad)
    file(WRITE "${root}/profile/bytes.h" "#pragma once\n#include <QtWidgets/QWidget>\n")
  else()
    file(WRITE "${root}/profile/bytes.h" "#pragma once\n#include <cstdint>\n")
  endif()
  file(WRITE "${root}/ui/panel.h" "#pragma once\n#include <QWidget>\n")
  file(WRITE "${root}/ui/panel.cpp" "#include \"ui/panel.h\"\n")
  file(WRITE "${root}/layout/row.h" "#pragma once\n#include <array>\n${extra_layout}")
  file(WRITE "${WORK_DIR}/inputs.cmake"
    "set(SOURCE_ROOT \"${root}\")\n"
    "set(CORE_SOURCES \"${root}/profile/image.cpp\")\n"
    "set(UI_SOURCES \"${root}/ui/panel.cpp\")\n"
    "set(QT_GUI_DIRS \"${WORK_DIR}/qt/QtGui;${WORK_DIR}/qt/QtWidgets\")\n")
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERING_INPUTS=${WORK_DIR}/inputs.cmake -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${rc}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

write_tree(FALSE)
run_check(rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a clean tree was refused:\n${out}")
endif()

write_tree(TRUE)
run_check(rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "a tree with violations passed:\n${out}")
endif()
foreach(expected "UI header \"ui/panel.h\"" "<QtWidgets/QWidget>: profile/image.cpp -> profile/bytes.h"
                 "layout/row.h includes <QImage>")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report does not name ${expected}:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
