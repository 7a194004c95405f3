# The web edition: the program compiled to WebAssembly with the browser host,
# and the site that serves it (build/web/site: index.html and flashcards.js,
# which carries the WebAssembly). cmake --build build/web --target site

# The browser host: the page, its own room beside the window's.
flashcards_room(browser USES host display PRIVATE_LIBS nlohmann_json::nlohmann_json)
add_executable(flashcards src/web_main.cpp)
target_link_libraries(flashcards PRIVATE flashcards_app flashcards_browser)
target_link_options(flashcards PRIVATE
    # Waits rest in the browser's event loop (emscripten_sleep and promises).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # The WebAssembly inside flashcards.js: the page also runs from file://
    # (a USB stick), where browsers refuse to fetch a separate .wasm file.
    -sSINGLE_FILE=1)
set_target_properties(flashcards PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_custom_target(site ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
            $<TARGET_FILE_DIR:flashcards>/flashcards.js ${SITE_DIR}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${SITE_DIR}/flashcards.wasm
    DEPENDS flashcards ${CMAKE_SOURCE_DIR}/web/index.html
    COMMENT "The web edition's site in ${SITE_DIR}")
