# The browser build (WebAssembly + WebGL2), configured by scripts/web/build
# under emcmake. The libraries come from scripts/web/setup's prefix and are
# offered under the same target names the desktop build finds on the system,
# so engine/, game/ and app/ build unchanged.
set(BOMBTRAIL_WEB_PREFIX "" CACHE PATH "Where scripts/web/setup installed the libraries built for the browser")
if(NOT BOMBTRAIL_WEB_PREFIX)
  message(FATAL_ERROR "set BOMBTRAIL_WEB_PREFIX (scripts/web/build does)")
endif()

# The packed content is mounted at /content in the page's file system.
set(BOMBTRAIL_CONTENT_DIR "/content")

# Header-only: the headers come through links in the prefix, never /usr/include itself.
foreach(lib nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog)
  add_library(${lib} INTERFACE IMPORTED)
endforeach()
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${BOMBTRAIL_WEB_PREFIX}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# The page's WebGL2 context needs no loader.
add_library(bombtrail_gl INTERFACE)
set(BOMBTRAIL_GL_TARGET bombtrail_gl)

# stb's implementation, which the desktop takes from Debian's libstb.
add_library(stb STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.cpp)
target_include_directories(stb PUBLIC ${BOMBTRAIL_WEB_PREFIX}/include)

# What the browser's C++ library lacks of C++20 (see include/coroutine); the
# compiler's note that it found coroutines under std::experimental says nothing new.
include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The prefix's libraries are not ours: their warnings stay out of the build's.
include_directories(SYSTEM ${BOMBTRAIL_WEB_PREFIX}/include)

# Every throw would abort without this.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Link options of the page: WebGL2 only, IDBFS for the player's data (kept by
# PageStorage.js), the content (its fonts too) packed into index.data, and our own page
# around the canvas.
function(bombtrail_web_page target)
  set(out ${CMAKE_SOURCE_DIR}/build/web)
  # A "$" in link options does not survive CMake's link scripts: pass the list in a file.
  file(WRITE ${CMAKE_BINARY_DIR}/sdl_js_functions.json [=[["$autoResumeAudioContext","$dynCall"]]=])
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json
    -sEXPORTED_RUNTIME_METHODS=ccall,callMain -lidbfs.js
    --preload-file ${CMAKE_SOURCE_DIR}/content@/content
    --shell-file ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/shell.html -sMINIFY_HTML=0
    --pre-js ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PageStorage.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/shell.html ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PageStorage.js)
endfunction()
