# What makes a build cheaper without changing what it builds: ccache when it is installed,
# and, with clang, precompiled headers for the two large header sets nearly every test and
# window source includes (GoogleTest, Qt Widgets).

# ccache, unless the configure line already names a launcher. Precompiled headers are
# cached only with the sloppiness below, so it is set on every compile ccache runs.
option(ZELVORIN_CCACHE "Compile through ccache when it is installed" ON)
if(ZELVORIN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZV_CCACHE_PROGRAM ccache)
  if(ZV_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZV_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ZV_CCACHE_PROGRAM})
  endif()
endif()
foreach(lang C CXX)
  set(zv_launcher "")
  if(CMAKE_${lang}_COMPILER_LAUNCHER)
    list(GET CMAKE_${lang}_COMPILER_LAUNCHER 0 zv_launcher)
  endif()
  if(zv_launcher MATCHES "(^|/)ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

option(ZELVORIN_PCH "Precompile the GoogleTest and Qt headers (clang builds)" ON)

# zv_precompile_headers(<target> [GTEST] [QT]): the target's sources start from the
# precompiled GoogleTest and/or Qt Widgets headers. A target of one source gains nothing.
# Clang only: GCC 12 inlines differently behind a precompiled header and then warns
# falsely (-Warray-bounds in std::string appends) where the same source compiles cleanly.
function(zv_precompile_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;QT" "" "")
  if(NOT ZELVORIN_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()
  set(headers)
  if(arg_QT)
    list(APPEND headers <QApplication> <QString> <QStringList> <QWidget> <QDialog> <QLabel>
         <QLineEdit> <QPushButton> <QPlainTextEdit> <QComboBox> <QVBoxLayout>)
  endif()
  if(arg_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # A cached precompiled header is older than the headers it was made from.
  target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endfunction()
