/*
 * Turns paths and URLs into one flat list of URLs to open, appended to the caller's list. Local
 * paths go through a recursive walk that sorts names, filters what it finds inside folders and,
 * with a collection list, builds containers and movies alongside the URLs. Other URLs are checked
 * against the web movie setting and rewritten when they are image-hosting thumbnails. addMovieURLs
 * hands each local file to addMovieURLsFromPaths, which starts a fresh walk each time.
 */
#include "acquisition/opening/ZRMutableArrayExtensions.h"

#include "acquisition/opening/ZRImageHostingThumbnails.h"
#include "acquisition/web/ZRWebMovieLoading.h"
#include "app/ZRMainController.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
QStringList sortedStrings(QStringList strings)
{
    std::sort(strings.begin(), strings.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return strings;
}

// Hidden and system entries are listed too and left to the filter in add, which also does the
// sorting.
QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// The walk of one request: the folders being walked (by their real paths), so that
// a link back to an enclosing folder does not recurse for ever.
class ZRPathGatherer {
public:
    explicit ZRPathGatherer(QList<QUrl>& urls)
        : m_urls(urls)
    {
    }

    bool add(const QStringList& paths, const QString& basePath, ZRArray* collect)
    {
        const bool filter = !basePath.isEmpty();
        bool added = false;
        for (const QString& name : sortedStrings(paths)) {
            const QString path = itemPathWithBasePath(name, basePath, nullptr, filter, filter);
            if (path.isEmpty())
                continue;
            // A package is a folder on disk but counts as one file. The call stands before "||
            // added" because the other order would skip every path after the first success.
            if (isFolderPath(path) && !isPackagePath(path))
                added = addFolder(path, collect) || added;
            else
                added = addFile(path, collect) || added;
        }
        return added;
    }

private:
    bool addFolder(const QString& path, ZRArray* collect)
    {
        // The real path is empty when the target of a link does not exist.
        const QString realPath = QFileInfo(path).canonicalFilePath();
        if (realPath.isEmpty() || m_walking.contains(realPath))
            return false;
        m_walking.insert(realPath);
        bool added = false;
        if (collect) {
            ZRLibraryContainer container = ZRLibraryContainer::create(QFileInfo(path).fileName());
            collect->addObject(container.record());
            ZRArray children = container.rawChildren();
            added = add(folderListing(path), path, &children);
            // The recursion appends to children alone, so this container is still the last entry
            // of the list.
            if (children.isEmpty())
                collect->removeObjectAtIndex(collect->count() - 1);
        } else {
            added = add(folderListing(path), path, nullptr);
        }
        // Only enclosing folders stay in the set, so a folder linked from two sibling folders is
        // walked twice.
        m_walking.remove(realPath);
        return added;
    }

    bool addFile(const QString& path, ZRArray* collect)
    {
        const QUrl url = QUrl::fromLocalFile(path);
        m_urls.append(url);
        // The URL is appended in either case; with a collection list the answer is true only if a
        // movie could be made.
        if (!collect)
            return true;
        const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithURL(url);
        if (!movie)
            return false;
        collect->addObject(ZRValue(movie));
        return true;
    }

    QList<QUrl>& m_urls;
    QSet<QString> m_walking;
};

void alertOfRefusedVideoSitePagesLater()
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return;
    // The controller is the timer's context, so the alert is dropped if the controller is
    // destroyed first.
    QTimer::singleShot(0, controller, [controller] {
        controller->runAlert(ZRLocalizedString("Web video download request ignored"),
            ZRLocalizedString("Movra cannot download files from video community sites like YouTube."),
            { ZRLocalizedString("OK") });
    });
}
} // namespace

bool addMovieURLsFromPaths(
    QList<QUrl>& urls, const QStringList& paths, const QString& basePath, ZRArray* collectLibraryItems)
{
    return ZRPathGatherer(urls).add(paths, basePath, collectLibraryItems);
}

bool addMovieURLs(QList<QUrl>& urls, const QList<QUrl>& given)
{
    const bool webMovieLoading
        = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ZRWebMovieLoading: General"));
    const QString imageHostingDomain = ZRImageHostingThumbnails::domain();
    bool added = false;
    bool refused = false;
    for (const QUrl& url : given) {
        if (url.isLocalFile()) {
            // An empty base path turns the filter off for the given path itself; it is on again
            // for what lies inside a folder.
            added = addMovieURLsFromPaths(urls, { url.toLocalFile() }, QString(), nullptr) || added;
            continue;
        }
        if (!webMovieLoading && isMoviePageURLString(url.toString(QUrl::FullyEncoded))) {
            refused = true;
            continue;
        }
        urls.append(ZRImageHostingThumbnails::fullSizeImageURLForURL(url, imageHostingDomain));
        added = true;
    }
    if (refused)
        alertOfRefusedVideoSitePagesLater();
    return added;
}
