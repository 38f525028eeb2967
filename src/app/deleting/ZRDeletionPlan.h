#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One deletion as decided before anything is asked or done: what "delete" means
// for each item, and which confirmation the removal needs. Nothing here changes
// the library; ZRItemDeletion acts on the plan once the user agreed, so an alert
// answered with Cancel leaves the library as it was.
class ZRDeletionPlan {
public:
    // A static playlist's entry: the playlist's record and the movie's unique ID in
    // its "Static Proxies".
    struct PlaylistEntry {
        ZRDictionary playlist;
        QString uniqueID;
    };
    // The static playlist whose entry the proxy shows (nil when none is found).
    using PlaylistOfProxy = std::function<ZRDictionary(const ZRValue& proxy)>;

    // Sorts the items: an item of the Conversions storage (its children given)
    // cancels its conversion when it converts and is never deleted; a static
    // playlist's entry leaves its playlist; another media library's movie gets its
    // path blacklisted (noting a proxy); anything else is deleted.
    static ZRDeletionPlan sortItems(
        const ZRArray& items, const ZRArray& conversionItems, const PlaylistOfProxy& playlistOf);

    ZRArray conversionsToCancel;
    QList<PlaylistEntry> playlistEntries;
    QStringList blacklistPaths;
    bool hasExternalMediaProxy = false;
    ZRArray deleteList = ZRArray::create();

    // Whether something is removed from the library or blacklisted: only then are
    // the confirmation and the Trash question asked.
    bool removesOrBlacklists() const { return !blacklistPaths.isEmpty() || !deleteList.isEmpty(); }

    // The confirmation of a removal: of movies shown through proxies (smart groups),
    // of containers alone (no movie collected), or of movies.
    enum class Confirmation { ProxiedMovies, ContainersOnly, Movies };
    Confirmation confirmation(bool someMoviesCameThroughProxies, bool collectedMovies) const;

    // A confirmation's alert, the key its "Always" button sets (the user defaults'
    // "... Without Confirmation") and the preferences' check box that shows the key.
    struct ConfirmationAlert {
        QString title;
        QString text;
        QString confirmButton;
        QString alwaysButton;
        QString withoutConfirmationKey;
        QString preferenceSwitch;
    };
    static ConfirmationAlert alertForConfirmation(Confirmation confirmation);

    // The Trash question offers Cancel only when the confirmation was asked for but
    // not shown (its key was set): it is then the user's one chance to stop.
    static bool trashQuestionOffersCancel(bool confirmationAsked, bool confirmationShown)
    {
        return confirmationAsked && !confirmationShown;
    }
};
