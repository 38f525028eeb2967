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
