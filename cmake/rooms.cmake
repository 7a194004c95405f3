# Rooms: one static library per folder of src/, each seeing only the headers
# of the rooms it uses.
#
#   flashcards_room(<name>
#       [FOLDER <folder>]          folder under src/ (default: <name>)
#       [SOURCES <file>...]        the sources (default: every .cpp under the folder)
#       [SOURCES_GLOB <pattern>]   or the sources matching a pattern under src/
#       [EXCLUDE <regex>]          leave out the default sources matching this
#       [HEADERS <file>...]        a room of these headers of the folder alone,
#                                  with no code of its own
#       [EXTRA <file>...]          generated sources added to the room
#       [USES <room>...]           the rooms whose headers and code it may use
#       [LIBS <target>...]         outside libraries its headers expose
#       [PRIVATE_LIBS <target>...] outside libraries only its code uses)
#
# The room's target is flashcards_<name>. Its headers are reached as
# "<folder>/file.h" through a view folder in the build tree holding one link,
# <folder> -> src/<folder>; a room that does not use it has no way to find them.

function(flashcards_room name)
    cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "FOLDER;SOURCES_GLOB;EXCLUDE"
                          "SOURCES;EXTRA;HEADERS;USES;LIBS;PRIVATE_LIBS")
    if(NOT ROOM_FOLDER)
        set(ROOM_FOLDER ${name})
    endif()
    set(folder ${CMAKE_SOURCE_DIR}/src/${ROOM_FOLDER})
    if(ROOM_SOURCES)
        list(TRANSFORM ROOM_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
        set(sources ${ROOM_SOURCES})
    elseif(ROOM_SOURCES_GLOB)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ROOM_SOURCES_GLOB})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        if(ROOM_EXCLUDE)
            list(FILTER sources EXCLUDE REGEX "${ROOM_EXCLUDE}")
        endif()
    endif()

    set(view ${CMAKE_BINARY_DIR}/rooms/${name})
    set(target flashcards_${name})
    list(TRANSFORM ROOM_USES PREPEND flashcards_)
    if(ROOM_HEADERS)
        file(MAKE_DIRECTORY ${view}/${ROOM_FOLDER})
        foreach(header ${ROOM_HEADERS})
            file(CREATE_LINK ${folder}/${header} ${view}/${ROOM_FOLDER}/${header} SYMBOLIC)
        endforeach()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${view})
        target_link_libraries(${target} INTERFACE ${ROOM_USES} ${ROOM_LIBS})
        return()
    endif()
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${folder} ${view}/${ROOM_FOLDER} SYMBOLIC)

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
