/*
 * Sorts the items of a deletion into lists by what has to be done with them, and picks the wording
 * of the confirmation. sortItems tests each item against the cases in a fixed order, and the first
 * that fits takes it. confirmation() then combines the sorted result with two facts from the
 * caller, and alertForConfirmation turns its answer into texts and setting keys.
 */
#include "app/deleting/ZRDeletionPlan.h"

#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"

#include <QSet>

ZRDeletionPlan ZRDeletionPlan::sortItems(
    const ZRArray& items, const ZRArray& conversionItems, const PlaylistOfProxy& playlistOf)
{
    // A set of identities makes the test in the loop one hash lookup per item instead of a search
    // through conversionItems.
    QSet<const void*> inConversions;
    for (const ZRValue& item : conversionItems)
        inConversions.insert(ZRLibraryItemIdentity(item));
    ZRDeletionPlan plan;
    plan.conversionsToCancel = ZRArray::create();
    for (const ZRValue& item : items) {
        const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
        // This test comes first, so an item of that storage cannot reach the cases below. One that
        // is not converting is dropped from the plan altogether.
        if (inConversions.contains(ZRLibraryItemIdentity(item))) {
            if (movie && movie->isConverting())
                plan.conversionsToCancel.addObject(item);
            continue;
        }
        if (movie && movie->isStaticPlaylistProxy()) {
            const ZRDictionary playlist = playlistOf ? playlistOf(item) : ZRDictionary();
            const auto original = ZRLibraryItemFromValue(movie->unproxiedSelf());
            if (!playlist.isNil() && original)
                plan.playlistEntries.append({ playlist, original->uniqueLibraryID() });
            // Skipped even when no playlist or original was found: the proxy must not fall through
            // to deleteList, where it would stand for removing the movie itself.
            continue;
        }
        if (movie && movie->isILifeItem()) {
            if (const QString path = movie->path(); !path.isEmpty())
                plan.blacklistPaths.append(path);
            // The flag only goes from false to true, so one proxy among many items is enough. It
            // is noted even when the path is empty and nothing is blacklisted.
            plan.hasExternalMediaProxy = plan.hasExternalMediaProxy || movie->isProxy();
            continue;
        }
        plan.deleteList.addObject(item);
    }
    return plan;
}

ZRDeletionPlan::Confirmation ZRDeletionPlan::confirmation(bool someMoviesCameThroughProxies, bool collectedMovies) const
{
    // Proxies are tested before collectedMovies, because movies reached through proxies usually
    // make both true and the smart playlist warning must win.
    if (hasExternalMediaProxy || someMoviesCameThroughProxies)
        return Confirmation::ProxiedMovies;
    return collectedMovies ? Confirmation::Movies : Confirmation::ContainersOnly;
}

ZRDeletionPlan::ConfirmationAlert ZRDeletionPlan::alertForConfirmation(Confirmation confirmation)
{
    switch (confirmation) {
    case Confirmation::ProxiedMovies:
        return { ZRLocalizedString("Remove Items?"),
            ZRLocalizedString("Removing an item from a smart playlist also removes it from all other groups it is "
                              "listed in. Are you sure you want to remove the selected items from your Movra library?"),
            ZRLocalizedString("Remove"), ZRLocalizedString("Always remove without asking for confirmation"),
            QStringLiteral("Delete Smart Group Children Without Confirmation"),
            QStringLiteral("confirmSmartGroupChildrenRemovalSwitch") };
    case Confirmation::ContainersOnly:
        return { ZRLocalizedString("Delete Items?"), ZRLocalizedString("Are you sure you want to delete the selected items?"),
            ZRLocalizedString("Delete"), ZRLocalizedString("Always delete without asking for confirmation"),
            QStringLiteral("Delete Containers Without Confirmation"), QStringLiteral("confirmContainerRemovalSwitch") };
    case Confirmation::Movies:
        // Leaves the switch for the return below it, so the function gives an alert on every path.
        break;
    }
    return { ZRLocalizedString("Remove Items?"),
        ZRLocalizedString("Are you sure you want to remove the selected items from your Movra library?"),
        ZRLocalizedString("Remove"), ZRLocalizedString("Always remove without asking for confirmation"),
        QStringLiteral("Delete Items Without Confirmation"), QStringLiteral("confirmItemRemovalSwitch") };
}
