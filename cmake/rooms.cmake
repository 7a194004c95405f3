# Rooms: one static library per folder of src/, each seeing only the headers
# of the rooms it uses.
#
#   flashcards_room(<name>
#       [FOLDER <folder>]          folder under src/ (default: <name>)
#       [SOURCES <file>...]        the sources (default: every .cpp under the folder;
#                                  a folder without any is a room of headers alone)
#       [EXTRA <file>...]          generated sources added to the room
#       [USES <room>...]           the rooms whose headers and code it may use
#       [LIBS <target>...]         outside libraries its headers expose
#       [PRIVATE_LIBS <target>...] outside libraries only its code uses)
#
# The room's target is flashcards_<name>. Its headers are reached as
# "<folder>/file.h" through a view folder in the build tree holding one link,
# <folder> -> src/<folder>; a room that does not use it has no way to find them.

function(flashcards_room name)
    cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "FOLDER" "SOURCES;EXTRA;USES;LIBS;PRIVATE_LIBS")
    if(NOT ROOM_FOLDER)
        set(ROOM_FOLDER ${name})
    endif()
    set(folder ${CMAKE_SOURCE_DIR}/src/${ROOM_FOLDER})
    if(ROOM_SOURCES)
        list(TRANSFORM ROOM_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
        set(sources ${ROOM_SOURCES})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    endif()

    set(view ${CMAKE_BINARY_DIR}/rooms/${name})
    set(target flashcards_${name})
    list(TRANSFORM ROOM_USES PREPEND flashcards_)
    # Made afresh: a link left by an older configuration would let the room
    # see a folder it no longer uses.
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${folder} ${view}/${ROOM_FOLDER} SYMBOLIC)
    if(NOT sources AND NOT ROOM_EXTRA)
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${view})
        target_link_libraries(${target} INTERFACE ${ROOM_USES} ${ROOM_LIBS})
        return()
    endif()

    add_library(${target} STATIC ${sources} ${ROOM_EXTRA})
    target_include_directories(${target} PUBLIC ${view})
    target_link_libraries(${target} PUBLIC ${ROOM_USES} ${ROOM_LIBS} PRIVATE ${ROOM_PRIVATE_LIBS})
    if(FLASHCARDS_FUZZ)
        # The code under test carries the coverage hooks that guide the fuzzer.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# A check that the rooms hold: for each (room, header) pair, a source holding
# only `#include "<header>"` is compiled against the room, and must fail
# because the header cannot be found. One ctest, rooms_wrong_way_includes,
# builds them all in turn.
#
#   flashcards_wrong_way_includes(<room> <header> [<room> <header>]...)
function(flashcards_wrong_way_includes)
    set(dir ${CMAKE_BINARY_DIR}/wrong_way)
    file(MAKE_DIRECTORY ${dir})
    set(cases)
    set(index 0)
    while(ARGN)
        list(POP_FRONT ARGN room header)
        set(target wrong_way_${index}_${room})
        file(WRITE ${dir}/${target}.cpp "#include \"${header}\"\n")
        add_library(${target} OBJECT EXCLUDE_FROM_ALL ${dir}/${target}.cpp)
        target_link_libraries(${target} PRIVATE flashcards_${room})
        list(APPEND cases "${target}=${header}")
        math(EXPR index "${index} + 1")
    endwhile()
    string(REPLACE ";" "," cases "${cases}")
    add_test(NAME rooms_wrong_way_includes
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCASES=${cases}
                     -P ${CMAKE_SOURCE_DIR}/cmake/wrong_way_check.cmake)
    # It builds in the shared build tree: nothing else may build meanwhile.
    set_tests_properties(rooms_wrong_way_includes PROPERTIES RUN_SERIAL TRUE)
endfunction()
