# Shared settings of every Movra target.

set(MOVRA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# Qt headers that almost every source file includes; precompiled once per target.
set(MOVRA_PCH_HEADERS <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QFileInfo> <QtCore/QDir>
    <memory> <vector> <functional>)

function(movra_target_defaults target)
    target_compile_options(${target} PRIVATE ${MOVRA_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Adds the sources of the calling folder to a library target. Each folder lists
# its sources by glob, so that a new class needs no edit of a shared list.
function(movra_add_sources target)
    file(GLOB _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    target_sources(${target} PRIVATE ${_sources})
endfunction()

# A folder that grew past a few thousand lines keeps its classes in sub-folders by
# feature; each sub-folder's sources join the same target. A sub-folder with a
# CMakeLists.txt of its own (`gui/`, `platform/player/`) is the exception: its
# classes need widgets and belong to movra_appkit.
function(movra_add_feature_sources target)
    movra_add_sources(${target})
    file(GLOB _children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(_child ${_children})
        get_filename_component(_name ${_child} NAME)
        if(IS_DIRECTORY ${_child} AND NOT _name STREQUAL "gui" AND NOT EXISTS ${_child}/CMakeLists.txt)
            file(GLOB _sources CONFIGURE_DEPENDS ${_child}/*.cpp ${_child}/*.h)
            target_sources(${target} PRIVATE ${_sources})
        endif()
    endforeach()
endfunction()
