// The drop of files into the library (ZRMainControllerApplication.h declares it).

#include "app/ZRMainControllerApplication.h"

#include "acquisition/opening/ZRMutableArrayExtensions.h"
#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QMimeData>

#include <algorithm>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

bool ZRMainControllerApplication::dropFileURLs(const QList<QUrl>& fileURLs, const QMimeData* draggedItems,
    qsizetype index, const ZRArray& siblings, const ZRDictionary& parent, bool dropOnParent)
{
    // Still to come with drag and drop: the dragged library items, promised files and
    // iTunes tracks, drops onto generated subgroups, and moving or copying the new
    // movies into the library folder. Until then the files given, or else the files
    // or the first web address a drop from outside brings, are added.
    ZRMainController& controller = controllerOf(this);
    QList<QUrl> given = fileURLs;
    if (given.isEmpty() && draggedItems && draggedItems->hasUrls() && libraryItems(draggedItems).isNil())
        given = draggedItems->urls();
    QStringList paths;
    QList<QUrl> webURLs;
    for (const QUrl& url : given) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
        else if (webURLs.isEmpty() && !url.scheme().isEmpty())
            webURLs.append(url);
    }
    if (paths.isEmpty() && webURLs.isEmpty())
        return false;
    // Crawling waits until the drop is done; a gate that was closed stays closed.
    const bool mayContinueCrawling = controller.mayContinueCrawling();
    controller.setMayContinueCrawling(false);
    QList<QUrl> urls;
    ZRArray items = ZRArray::create();
    ZRArray added = ZRArray::create();
    bool changed = false;
    const bool obtained = paths.isEmpty() ? addMovieURLs(urls, webURLs) : addMovieURLsFromPaths(urls, paths, QString(), &items);
    if (obtained) {
        std::sort(urls.begin(), urls.end(), [](const QUrl& a, const QUrl& b) { return ZRSortURLs(a, b) < 0; });
        changed = controller.addLibraryItems(items, urls, ZRArray(), siblings, index, &added);
    }
    if (changed) {
        const bool organize
            = !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"));
        controller.updateFileLocations(items, ZRArray(), organize, false, false, nullptr, QString(), ZRDate());
        controller.saveLibrarySoon();
    }
    controller.setMayContinueCrawling(mayContinueCrawling);
    return changed;
}
