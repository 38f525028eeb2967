/*
 * Marks drags that start in this process and reads what a drop carries. Starting a drag stores its
 * items in one process-wide record and writes only a stamp, plus file URLs, into the drag data. A
 * drop handler gets the items back when the stamp matches that record. The remaining functions
 * inspect data from elsewhere: file URLs, web URLs, track lists and promised files. The record has
 * no lock, so its callers must share one thread.
 */
#include "app/ZRMimeDataExtensions.h"

#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QObject>

namespace {
const QString kURIList = QStringLiteral("text/uri-list");
const QString kMozURL = QStringLiteral("text/x-moz-url");
const QString kDirectSave = QStringLiteral("XdndDirectSave0");

// The process's current drag: its serial, items and source view.
struct CurrentDrag {
    // Zero means that no drag has started yet; the first one gets 1.
    quint64 serial = 0;
    ZRArray items;
    // Becomes null by itself when the source is destroyed, so a view closed after its drag leaves
    // no dangling pointer.
    QPointer<QObject> source;
};

CurrentDrag& currentDrag()
{
    static CurrentDrag drag;
    return drag;
}

QByteArray dragStamp(quint64 serial)
{
    // Process 4711 stamps its second drag as "4711:2". The process id is needed because every
    // process counts its serials from 1.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(serial);
}

void addMoviePaths(QList<QUrl>& urls, const ZRArray& items)
{
    for (const ZRValue& item : items) {
        if (ZRLibraryContainer::isContainerValue(item)) {
            // Containers nest, so the walk is depth first and the URLs keep the order of the
            // items.
            addMoviePaths(urls, ZRLibraryContainer::fromValue(item).rawChildren());
            continue;
        }
        const auto libraryItem = ZRLibraryItemFromValue(item);
        const QString path = libraryItem ? libraryItem->path() : QString();
        if (!path.isEmpty())
            urls.append(QUrl::fromLocalFile(path));
    }
}

bool isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The URLs a drop lists as text/x-moz-url: UTF-16 lines of URL and title.
QList<QUrl> mozURLs(const QMimeData* pasteboard)
{
    const QByteArray bytes = pasteboard->data(kMozURL);
    // The size is in bytes and fromUtf16 counts 16-bit units, hence the half; an odd last byte is
    // dropped.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<QUrl> urls;
    for (qsizetype line = 0; line < lines.size(); line += 2) {
        const QUrl url(lines.at(line).trimmed());
        if (url.isValid() && !url.isEmpty())
            urls.append(url);
    }
    return urls;
}
} // namespace

QString ZRInternalPasteboardType() { return QStringLiteral("com.orbitfold.Movra.InternalPasteboardType"); }

QString ZRITunesTrackPasteboardType() { return QStringLiteral("CorePasteboardFlavorType 0x6974756E"); }

QStringList ZRLibraryDragTypes()
{
    return { ZRInternalPasteboardType(), kURIList, kDirectSave, kMozURL, ZRITunesTrackPasteboardType() };
}

void setLibraryItems(QMimeData* pasteboard, const ZRArray& items, QObject* source)
{
    CurrentDrag& drag = currentDrag();
    // Advancing the serial before stamping makes the data of all earlier drags stop matching.
    drag.serial += 1;
    drag.items = items;
    drag.source = source;
    QList<QUrl> urls;
    addMoviePaths(urls, items);
    // Without paths no URL list is set, so such a drag does not claim to carry files.
    if (!urls.isEmpty())
        pasteboard->setUrls(urls);
    pasteboard->setData(ZRInternalPasteboardType(), dragStamp(drag.serial));
}

ZRArray libraryItems(const QMimeData* pasteboard)
{
    const CurrentDrag& drag = currentDrag();
    if (!pasteboard || drag.serial == 0 || !pasteboard->hasFormat(ZRInternalPasteboardType()))
        return {};
    // Having the type is not enough: data stamped "4711:1" is refused once drag 2 has begun.
    if (pasteboard->data(ZRInternalPasteboardType()) != dragStamp(drag.serial))
        return {};
    return drag.items;
}

QObject* lastDraggedLibraryItemsSource() { return currentDrag().source; }

ZRArray cachedDraggedLibraryItems() { return currentDrag().items; }

// Serial and source stay, so data with the current stamp still matches but now yields an empty
// array.
void invalidateDraggedLibraryItemsCache() { currentDrag().items = ZRArray(); }

QList<QUrl> ZRDroppedFileURLs(const QMimeData* pasteboard)
{
    QList<QUrl> files;
    if (!pasteboard || !pasteboard->hasUrls())
        return files;
    for (const QUrl& url : pasteboard->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

QUrl ZRDroppedWebURL(const QMimeData* pasteboard)
{
    if (!pasteboard)
        return {};
    // Both lists are joined, with text/uri-list first. If that holds only a file URL and
    // text/x-moz-url holds an https one, the file is passed over silently and the https URL is
    // returned.
    QList<QUrl> offered = pasteboard->hasUrls() ? pasteboard->urls() : QList<QUrl>();
    if (pasteboard->hasFormat(kMozURL))
        offered += mozURLs(pasteboard);
    for (const QUrl& url : offered) {
        if (isWebURL(url))
            return url;
        if (!url.isLocalFile())
            ZRLog(QStringLiteral("cannot add dropped URL <%1>: only http and https are taken")
                      .arg(url.toDisplayString()));
    }
    return {};
}

QList<QUrl> ZRDroppedITunesTrackURLs(const QMimeData* pasteboard)
{
    QList<QUrl> files;
    if (!pasteboard || !pasteboard->hasFormat(ZRITunesTrackPasteboardType()))
        return files;
    const ZRDictionary tracks
        = ZRPropertyList::read(pasteboard->data(ZRITunesTrackPasteboardType())).toDictionary().dictionaryForKey(
            QStringLiteral("Tracks"));
    if (tracks.isNil())
        return files;
    for (const QString& key : tracks.allKeys()) {
        const QUrl url(tracks.dictionaryForKey(key).stringForKey(QStringLiteral("Location")));
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

bool ZRDropOffersPromisedFiles(const QMimeData* pasteboard)
{
    // A promise of a web-location file is no movie on its way.
    return pasteboard && pasteboard->hasFormat(kDirectSave)
        && !pasteboard->data(kDirectSave).contains(QByteArrayLiteral("webloc"));
}

bool ZRDropOffersLibraryTypes(const QMimeData* pasteboard)
{
    if (!pasteboard)
        return false;
    for (const QString& type : ZRLibraryDragTypes()) {
        // The internal type alone does not count: a drag offering just that gives false, one that
        // adds text/uri-list gives true.
        if (type != ZRInternalPasteboardType() && pasteboard->hasFormat(type))
            return true;
    }
    return false;
}

Qt::DropAction ZRDropActionForOperation(int operation, Qt::DropActions offered)
{
    // IgnoreAction is zero, which testFlag finds only in an empty set, so without this exit an
    // ignored drop would turn into a copy.
    if (operation == Qt::IgnoreAction)
        return Qt::IgnoreAction;
    // A move against an offer of copy only comes back as copy.
    return offered.testFlag(Qt::DropAction(operation)) ? Qt::DropAction(operation) : Qt::CopyAction;
}
