# The browser build's libraries, as the same targets the desktop's find_package calls give: the compiled ones
# from build/web-deps/prefix (scripts/build-web-deps makes them from Debian's sources), the header-only ones
# from the host's Debian -dev packages, seen through a folder of their own so no host C header leaks in.
set(CITYDRIVE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built for wasm")
if(NOT EXISTS "${CITYDRIVE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No wasm libraries in ${CITYDRIVE_WEB_PREFIX}: run scripts/build-web-deps (make web does)")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann glm fmt spdlog CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()

# Our own answers to the gaps of the toolchain's standard library, ahead of it in the search.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/web/compat")
# Exceptions are off by default in this toolchain; the store's and the readers' error paths need them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# CMake 3.25 knows no whole-archive rule for this platform.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

function(citydrive_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${CITYDRIVE_WEB_PREFIX}/lib/${lib}")
  endforeach()
  target_include_directories(${target} SYSTEM INTERFACE "${CITYDRIVE_WEB_PREFIX}/include" "${host_headers}")
  target_link_libraries(${target} INTERFACE ${libs} ${ARG_DEPS})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()

citydrive_web_library(box2d::box2d LIBS libbox2d.a)
citydrive_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
citydrive_web_library(pugixml::pugixml LIBS libpugixml.a)
citydrive_web_library(nlohmann_json::nlohmann_json)
citydrive_web_library(glm::glm)
citydrive_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
citydrive_web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID DEPS fmt::fmt)
citydrive_web_library(CLI11::CLI11)
citydrive_web_library(SDL2::SDL2 LIBS libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${CITYDRIVE_WEB_PREFIX}/include/SDL2")
citydrive_web_library(SDL2_image::SDL2_image LIBS libSDL2_image.a DEPS SDL2::SDL2)
citydrive_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a DEPS SDL2::SDL2)
target_include_directories(SDL2_ttf::SDL2_ttf SYSTEM INTERFACE "${CITYDRIVE_WEB_PREFIX}/include/freetype2")
# OpenGL ES 3.0 is WebGL 2 here; the toolchain's own headers and library.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
target_link_options(PkgConfig::GLES INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0)

# GoogleTest from the host's sources (libgtest-dev ships them), compiled for wasm with the tests.
if(CITYDRIVE_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gmock gtest_main)
    if(NOT TARGET GTest::${lib})  # newer GoogleTest makes these names itself
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()
