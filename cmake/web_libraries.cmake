# The WebAssembly build's libraries: zlib and libpng compiled from Debian's
# sources (tools/web_sources.sh unpacks them into the build folder), and
# nlohmann-json's headers from the Debian package. Gives the same targets as
# the native find_package calls: ZLIB::ZLIB, PNG::PNG, nlohmann_json::nlohmann_json.

enable_language(C)

set(WEB_SOURCES_DIR ${CMAKE_BINARY_DIR}/web-sources)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/web_sources.sh ${WEB_SOURCES_DIR}
                RESULT_VARIABLE web_sources_result)
if(NOT web_sources_result EQUAL 0)
    message(FATAL_ERROR "Could not unpack the sources of zlib and libpng (tools/web_sources.sh)")
endif()

set(ZLIB_DIR ${WEB_SOURCES_DIR}/zlib)
add_library(web_zlib STATIC
    ${ZLIB_DIR}/adler32.c ${ZLIB_DIR}/compress.c ${ZLIB_DIR}/crc32.c ${ZLIB_DIR}/deflate.c
    ${ZLIB_DIR}/gzclose.c ${ZLIB_DIR}/gzlib.c ${ZLIB_DIR}/gzread.c ${ZLIB_DIR}/gzwrite.c
    ${ZLIB_DIR}/infback.c ${ZLIB_DIR}/inffast.c ${ZLIB_DIR}/inflate.c ${ZLIB_DIR}/inftrees.c
    ${ZLIB_DIR}/trees.c ${ZLIB_DIR}/uncompr.c ${ZLIB_DIR}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_DIR})
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

set(PNG_DIR ${WEB_SOURCES_DIR}/libpng)
set(PNG_CONFIG_DIR ${CMAKE_BINARY_DIR}/generated/libpng)
# The settings Debian's own build of libpng uses (its configure keeps the defaults).
configure_file(${PNG_DIR}/scripts/pnglibconf.h.prebuilt ${PNG_CONFIG_DIR}/pnglibconf.h COPYONLY)
add_library(web_png STATIC
    ${PNG_DIR}/png.c ${PNG_DIR}/pngerror.c ${PNG_DIR}/pngget.c ${PNG_DIR}/pngmem.c
    ${PNG_DIR}/pngpread.c ${PNG_DIR}/pngread.c ${PNG_DIR}/pngrio.c ${PNG_DIR}/pngrtran.c
    ${PNG_DIR}/pngrutil.c ${PNG_DIR}/pngset.c ${PNG_DIR}/pngtrans.c ${PNG_DIR}/pngwio.c
    ${PNG_DIR}/pngwrite.c ${PNG_DIR}/pngwtran.c ${PNG_DIR}/pngwutil.c)
target_include_directories(web_png SYSTEM PUBLIC ${PNG_DIR} ${PNG_CONFIG_DIR})
target_compile_definitions(web_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0
                                           PNG_MIPS_MSA_OPT=0 PNG_POWERPC_VSX_OPT=0)
target_compile_options(web_png PRIVATE -w)
target_link_libraries(web_png PUBLIC web_zlib)
add_library(PNG::PNG ALIAS web_png)

# Header-only: the Debian package's headers, seen through a folder of their own
# so the compiler never looks into the native /usr/include.
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(JSON_LINK_DIR ${CMAKE_BINARY_DIR}/generated/json)
file(MAKE_DIRECTORY ${JSON_LINK_DIR})
file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE}/nlohmann ${JSON_LINK_DIR}/nlohmann SYMBOLIC)
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE ${JSON_LINK_DIR})
add_library(nlohmann_json::nlohmann_json ALIAS web_json)
