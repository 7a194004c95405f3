# The web edition: the program compiled to WebAssembly with the browser host,
# and the site that serves it (build/web/site: index.html, flashcards.js and
# flashcards.wasm, the same WebAssembly for a page opened from a file, the
# adult's page, the web app manifest with the program's icons, and the service
# worker that keeps the site for use without the network).
# cmake --build build/web --target site

# The browser host and the page's record: the page, its own room beside the window's.
flashcards_room(browser USES app record frame host display PRIVATE_LIBS nlohmann_json::nlohmann_json)
add_executable(flashcards src/web_main.cpp)
target_link_libraries(flashcards PRIVATE flashcards_app flashcards_browser)
target_link_options(flashcards PRIVATE
    # Waits rest in the browser's event loop (emscripten_sleep and promises).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # The adult's page hands strings to the program (src/browser/web_record.cpp).
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
set_target_properties(flashcards PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The icons, drawn as the desktop build draws them (tools/make-icon.sh): by
# the program itself, headless, and the icon cutter, both built for node.
set(NODE_TOOL_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
add_executable(flashcards_node src/main.cpp src/browser/no_spawn.cpp)
target_link_libraries(flashcards_node PRIVATE flashcards_app)
add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)
foreach(tool flashcards_node make_icon)
    target_link_options(${tool} PRIVATE ${NODE_TOOL_OPTIONS})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/node-tools/${tool}
         CONTENT "#!/bin/sh\nexec '${NODE_PROGRAM}' '$<TARGET_FILE:${tool}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(WEB_ICON_SIZES 32 192 512)
set(WEB_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(WEB_ICONS ${WEB_ICON_SIZES})
list(TRANSFORM WEB_ICONS REPLACE "(.+)" "${WEB_ICON_DIR}/\\1x\\1/flashcards.png")
add_custom_command(
    OUTPUT ${WEB_ICONS}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/make-icon.sh ${CMAKE_BINARY_DIR}/node-tools/flashcards_node
            ${CMAKE_BINARY_DIR}/node-tools/make_icon ${CMAKE_SOURCE_DIR}/data/icon.script ${WEB_ICON_DIR}
    DEPENDS flashcards_node make_icon ${CMAKE_SOURCE_DIR}/tools/make-icon.sh ${CMAKE_SOURCE_DIR}/data/icon.script
    COMMENT "Drawing the web edition's icons")

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(SITE_PAGES index.html adult.js manifest.webmanifest)
set(SITE_SOURCES ${SITE_PAGES})
list(TRANSFORM SITE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/web/)
set(SITE_COPIES)
foreach(size ${WEB_ICON_SIZES})
    list(APPEND SITE_COPIES COMMAND ${CMAKE_COMMAND} -E copy_if_different
         ${WEB_ICON_DIR}/${size}x${size}/flashcards.png ${SITE_DIR}/icons/flashcards-${size}.png)
endforeach()
# Every file of the site that the service worker keeps; the page's folder
# itself ("./") is the page too. flashcards-wasm.js is only for a page opened
# from a file, which has no service worker.
set(SITE_FILES ./ ${SITE_PAGES} flashcards.js flashcards.wasm)
foreach(size ${WEB_ICON_SIZES})
    list(APPEND SITE_FILES icons/flashcards-${size}.png)
endforeach()
string(REPLACE ";" "," SITE_FILE_LIST "${SITE_FILES}")
add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}/icons
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SITE_SOURCES}
            $<TARGET_FILE_DIR:flashcards>/flashcards.js $<TARGET_FILE_DIR:flashcards>/flashcards.wasm ${SITE_DIR}
    ${SITE_COPIES}
    # Browsers fetch nothing for a page opened from a file (a USB stick), but
    # run its scripts: the WebAssembly again, gzipped, in a script of its own.
    COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/tools/wasm-script.mjs
            $<TARGET_FILE_DIR:flashcards>/flashcards.wasm ${SITE_DIR}/flashcards-wasm.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${SITE_DIR} -DFILES=${SITE_FILE_LIST}
            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
    DEPENDS flashcards ${SITE_SOURCES} ${WEB_ICONS} ${CMAKE_SOURCE_DIR}/web/sw.js
            ${CMAKE_SOURCE_DIR}/tools/wasm-script.mjs
            ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
    COMMENT "The web edition's site in ${SITE_DIR}"
    VERBATIM)
