# The browser build (emcmake cmake, from scripts/build-web): the same game sources, linked against
# SDL2, SDL2_ttf, SDL2_mixer and Box2D built with emscripten into the prefix the script gives, and
# written as build-web/bubbles.{js,wasm,data} beside the page, the manifest and the service worker.
# Tests, benchmarks and fuzzers stay with the desktop build.
set(BUBBLES_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and the module go")
set(BUBBLES_WEB_ASSETS "${PROJECT_SOURCE_DIR}/assets" CACHE PATH
    "The asset folder to pack (scripts/build-web gives a copy whose music is Ogg Vorbis)")
set(BUBBLES_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}")

# JavaScript exceptions: the game catches its own errors (bad assets, a damaged store) as on the
# desktop. -O2 keeps a CI build in minutes; -O3 gained little in size or speed for far longer links.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fexceptions)
# <coroutine> under its standard name (see compat/coroutine); the compiler then says the
# experimental names go away in LLVM 15, which this build does not use.
add_compile_options(-isystem "${CMAKE_CURRENT_LIST_DIR}/compat" -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -O2)

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
# Header-only, copied by scripts/build-web from the system's packages: the system's include folder
# itself must stay out of a build for another C library.
set(BUBBLES_WEB_HEADERS "" CACHE PATH "Where GLM, nlohmann-json and CLI11's headers were copied")
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${BUBBLES_WEB_HEADERS}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${BUBBLES_WEB_HEADERS}")
endforeach()
# Neither is part of the browser build (fonts are packed, no image files are read): empty stand-ins
# keep the game's own target lists as they are.
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED)
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED)
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer AND TARGET SDL2_mixer::SDL2_mixer-static)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer::SDL2_mixer-static)
endif()
if(NOT TARGET SDL2_ttf::SDL2_ttf AND TARGET SDL2_ttf::SDL2_ttf-static)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

add_library(bubbles_options INTERFACE)
target_compile_options(bubbles_options INTERFACE -Wall -Wextra -Werror)

add_subdirectory(src)

set(DEJAVU /usr/share/fonts/truetype/dejavu)
set_target_properties(bubbles PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BUBBLES_WEB_OUT}")
target_link_options(bubbles PRIVATE
  # Frames wait for the browser's animation frame inside the game's own loop (web/WebPage.cpp).
  "-sASYNCIFY=1" "-sASYNCIFY_STACK_SIZE=65536"
  "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=67108864" "-sENVIRONMENT=web"
  "-sEXPORTED_RUNTIME_METHODS=['FS']" "-lidbfs.js"
  # What SDL's audio and timers call in the page (emscripten's own SDL2 port adds the same); from
  # a file, as the names' dollar signs do not survive the build tool's quoting.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${BUBBLES_WEB_DIR}/library-funcs.json"
  "--pre-js=${BUBBLES_WEB_DIR}/pre.js"
  # The game's assets where AssetFolder looks first (beside the program), the fonts where FontLibrary does.
  "--preload-file=${BUBBLES_WEB_ASSETS}@/assets"
  "--preload-file=${DEJAVU}/DejaVuSans.ttf@${DEJAVU}/DejaVuSans.ttf"
  "--preload-file=${DEJAVU}/DejaVuSans-Bold.ttf@${DEJAVU}/DejaVuSans-Bold.ttf")
set_property(TARGET bubbles APPEND PROPERTY LINK_DEPENDS "${BUBBLES_WEB_DIR}/pre.js")

# The page and its manifest, copied beside the module (scripts/build-web writes the service worker,
# stamped with the build it caches, and the icons).
foreach(file index.html manifest.webmanifest)
  configure_file("${BUBBLES_WEB_DIR}/${file}" "${BUBBLES_WEB_OUT}/${file}" COPYONLY)
endforeach()
