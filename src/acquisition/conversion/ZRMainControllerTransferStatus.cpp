// The download and conversion display of the application controller: the
// application icon's badges and bar, the rows and tiles that show a movie's
// progress, and putting a movie's file in place once it is downloaded or converted.

#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/conversion/ZRTransferBadge.h"
#include "app/ZRMainController.h"
#include "browser/ZRMovieOutlineView.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractScrollArea>
#include <QWidget>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

ZRArray childrenOfStorage(ZRMainController& controller, const QString& name)
{
    const ZRDictionary storage = controller.existingTopLevelStorage(name);
    return storage.isNil() ? ZRArray::create() : ZRLibraryContainer::childrenOfRecord(storage);
}

bool isSameOriginal(const ZRValue& a, const ZRValue& b)
{
    const auto first = ZRLibraryItemFromValue(a);
    const auto second = ZRLibraryItemFromValue(b);
    return first && second && ZRLibraryItemIdentity(first->unproxiedSelf()) == ZRLibraryItemIdentity(second->unproxiedSelf());
}

// The rows on screen are repainted (only visible rows are painted; the movie's rows,
// and the storages' collapsed rows with their combined progress, are among them).
void repaintVisibleRows(QWidget* list)
{
    if (const auto* view = qobject_cast<QAbstractScrollArea*>(list))
        view->viewport()->update();
    else if (list)
        list->update();
}
} // namespace

void ZRMainControllerAcquisition::updateApplicationIconWithDownloads(const ZRArray& downloads, const ZRArray& conversions)
{
    ZRTransferBadge::forMovies(downloads, conversions, qint64(m_longTermNumberOfDownloads) + m_longTermNumberOfConversions)
        .show();
}

void ZRMainControllerAcquisition::updateApplicationIcon()
{
    ZRMainController& controller = controllerOf(this);
    updateApplicationIconWithDownloads(childrenOfStorage(controller, QStringLiteral("Downloads")),
        childrenOfStorage(controller, QStringLiteral("Conversions")));
}

void ZRMainControllerAcquisition::updateMovieRepresentationDownloadStatus(const ZRValue& movie)
{
    ZRMainController& controller = controllerOf(this);
    updateApplicationIcon();
    repaintVisibleRows(controller.libraryList());
    repaintVisibleRows(controller.groupList());
    controller.updateMovieRepresentationPreview(movie, false);
}

void ZRMainControllerAcquisition::updateMovieRepresentationConversionStatus(const ZRValue&)
{
    updateApplicationIcon();
    repaintVisibleRows(controllerOf(this).libraryList());
}

void ZRMainControllerAcquisition::updateMovieRepresentation(const ZRValue& movie, bool fixDownloadLocation)
{
    ZRMainController& controller = controllerOf(this);
    controller.freezeSelections();
    const bool organize = fixDownloadLocation
        || !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"));
    controller.updateFileLocations(
        ZRArray { movie }, ZRArray(), organize, fixDownloadLocation, false, nullptr, QString(), ZRDate());
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    if (isSameOriginal(controller.currentMovieRepresentation(), movie)) {
        // The movie in the player is reloaded in place, not started again.
        const ZRValue current = controller.currentMovieRepresentation();
        controller.chooseNoMovie();
        controller.chooseMovieRepresentation(current, QUrl(), false, false, false);
    } else {
        controller.updateMovieRepresentationPreview(movie, true);
    }
    controller.unfreezeSelections();
    controller.saveLibrarySoon();
}
