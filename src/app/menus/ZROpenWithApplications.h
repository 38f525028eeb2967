#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The applications that can open a set of movies, for the "Open With" menus and
// the info editor's application pop-up: installed desktop entries, each named by
// its "Name" and known by the path of its entry file (what a movie stores as its
// application). Main thread.
class ZROpenWithApplications {
public:
    // Display name -> entry path of the applications that open every movie (movies
    // without any application do not narrow the list), or nil when there are none.
    // With includeMe false this application's own entry is left out. The common
    // path (may be null) is set when all movies share one application path and the
    // answer is not nil ("" for the built-in player).
    //
    // Names stay unique: two applications of one name are both keyed as the name,
    // the spaced dash and their folder's readable path, and as that and their
    // desktop-file ID in brackets when they share the folder as well.
    static ZRDictionary applicationsForMovieRepresentations(
        const ZRArray& movies, bool includeMe, std::optional<QString>* commonDefaultApplicationPath);

    // The desktop-file ID of the hex editor offered for every movie (the setting
    // "Hex Editor Desktop Entry").
    static QString hexEditorDesktopFileID();
    // This application's own desktop-file ID.
    static QString ownDesktopFileID() { return QStringLiteral("com.orbitfold.Movra.desktop"); }
};
