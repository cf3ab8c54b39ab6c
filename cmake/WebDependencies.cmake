# The browser build uses the two header-only libraries straight from the host's packages. Only
# their own folders are exposed: the rest of the host's /usr/include must not shadow the
# compiler's C and C++ headers for WebAssembly.
set(VANTOR_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VANTOR_WEB_HOST_HEADERS})
foreach(library nlohmann fmt)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${library} ${VANTOR_WEB_HOST_HEADERS}/${library} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VANTOR_WEB_HOST_HEADERS})
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
target_include_directories(fmt::fmt-header-only SYSTEM INTERFACE ${VANTOR_WEB_HOST_HEADERS})
target_compile_definitions(fmt::fmt-header-only INTERFACE FMT_HEADER_ONLY=1)
