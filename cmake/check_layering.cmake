# Checks that the libraries depend on each other in one direction only:
#  - every source of halvex_core, and every header it reaches, includes no header of a halvex_ui
#    source and no Qt Gui or Qt Widgets header (the core has no widgets, no painting);
#  - the layout tables (src/layout) include nothing but each other and the standard library.
# Run with cmake -P; the inputs come from LAYERING_INPUTS, written at configure time.
# Fails with every offending include and the chain of includes that reached it.

cmake_minimum_required(VERSION 3.25)
include(${LAYERING_INPUTS})  # SOURCE_ROOT, CORE_SOURCES, UI_SOURCES, QT_GUI_DIRS

# Class headers of Qt Gui and Qt Widgets (<QImage>, <QWidget>, <QtGui/...> ...).
set(forbidden_qt "")
foreach(dir IN LISTS QT_GUI_DIRS)
  get_filename_component(module "${dir}" NAME)
  list(APPEND forbidden_qt "${module}")
  file(GLOB names RELATIVE "${dir}" "${dir}/*")
  list(APPEND forbidden_qt ${names})
endforeach()

# Headers that belong to a halvex_ui source (same folder and base name), relative to SOURCE_ROOT.
set(ui_headers "")
foreach(source IN LISTS UI_SOURCES)
  get_filename_component(dir "${source}" DIRECTORY)
  get_filename_component(base "${source}" NAME_WE)
  if(EXISTS "${dir}/${base}.h")
    file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${dir}/${base}.h")
    list(APPEND ui_headers "${rel}")
  endif()
endforeach()

function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" name "${line}")
    list(APPEND found "${name}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(problems "")

# Core: walk the includes from every core source.
set(visited "")
set(queue "")
foreach(source IN LISTS CORE_SOURCES)
  get_filename_component(dir "${source}" DIRECTORY)
  get_filename_component(base "${source}" NAME_WE)
  file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${source}")
  list(APPEND queue "${source}|${rel}")
  if(EXISTS "${dir}/${base}.h")
    file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${dir}/${base}.h")
    list(APPEND queue "${dir}/${base}.h|${rel}")
  endif()
endforeach()
while(queue)
  list(POP_FRONT queue entry)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 chain)
  if(file IN_LIST visited)
    continue()
  endif()
  list(APPEND visited "${file}")
  includes_of("${file}" names)
  foreach(name IN LISTS names)
    string(REGEX REPLACE "/.*$" "" first "${name}")
    if(name IN_LIST forbidden_qt OR first IN_LIST forbidden_qt)
      list(APPEND problems "core reaches Qt Gui/Widgets <${name}>: ${chain}")
    elseif(name IN_LIST ui_headers)
      list(APPEND problems "core reaches UI header \"${name}\": ${chain}")
    elseif(EXISTS "${SOURCE_ROOT}/${name}")
      list(APPEND queue "${SOURCE_ROOT}/${name}|${chain} -> ${name}")
    endif()
  endforeach()
endwhile()

# Layout: nothing above it.
file(GLOB layout_headers "${SOURCE_ROOT}/layout/*")
foreach(file IN LISTS layout_headers)
  includes_of("${file}" names)
  foreach(name IN LISTS names)
    if(name MATCHES "^layout/")
      continue()
    endif()
    if(name MATCHES "/" OR name MATCHES "^Q" OR EXISTS "${SOURCE_ROOT}/${name}")
      file(RELATIVE_PATH rel "${SOURCE_ROOT}" "${file}")
      list(APPEND problems "layout header ${rel} includes <${name}>: only layout/ and the standard library")
    endif()
  endforeach()
endforeach()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
list(LENGTH visited checked)
message(STATUS "Layering holds (${checked} core files followed)")
