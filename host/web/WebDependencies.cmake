# The browser build's libraries: static emscripten builds of Debian's source packages made by
# host/web/build-deps.sh (TIARA_WEB_DEPS is its prefix), under the same target names the
# desktop build gets from pkg-config and the packages' CMake files, so the engine's own
# CMake file links them unchanged. The header-only libraries come from their Debian packages.
set(TIARA_WEB_DEPS "" CACHE PATH "prefix of the libraries host/web/build-deps.sh built")
if(NOT EXISTS "${TIARA_WEB_DEPS}/.done")
  message(FATAL_ERROR "no web libraries at '${TIARA_WEB_DEPS}': run host/web/build-deps.sh (make web does)")
endif()
set(_lib "${TIARA_WEB_DEPS}/lib")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${TIARA_WEB_DEPS}/include/SDL2" "${TIARA_WEB_DEPS}/include")
# the mixer and the font library are linked, not loaded at run time: the browser has no
# dynamic loader
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${_lib}/libSDL2_ttf.a" "${_lib}/libSDL2_mixer.a" "${_lib}/libfreetype.a" "${_lib}/libSDL2.a")
set(SDL2_MIXER_INCLUDE_DIRS "${TIARA_WEB_DEPS}/include/SDL2")
set(SDL2_TTF_INCLUDE_DIRS "${TIARA_WEB_DEPS}/include/SDL2")

add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB SYSTEM INTERFACE "${TIARA_WEB_DEPS}/include")
target_link_libraries(ZLIB::ZLIB INTERFACE "${_lib}/libz.a")

add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml SYSTEM INTERFACE "${TIARA_WEB_DEPS}/include")
target_link_libraries(pugixml::pugixml INTERFACE "${_lib}/libpugixml.a")

# header-only: only their own folders, never the host's /usr/include (its C library is not ours)
set(_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "${_headers}/${dir}")
    file(MAKE_DIRECTORY "${_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${_headers}")

# every object shares memory with the picture workers; the engine catches what it throws
# (WebAssembly's own exceptions)
add_compile_options(-pthread -fwasm-exceptions)
# floating-point to_chars/from_chars, which this C++ library lacks
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/FloatCharconv.h")
add_link_options(-pthread -fwasm-exceptions)
# where make web puts the page
set(TIARA_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "folder of the served page")
# the web build's libraries are found only where build-deps.sh put them
add_library(PkgConfig::SPNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::SPNG SYSTEM INTERFACE "${TIARA_WEB_DEPS}/include")
target_link_libraries(PkgConfig::SPNG INTERFACE "${_lib}/libspng.a" "${_lib}/libz.a")
