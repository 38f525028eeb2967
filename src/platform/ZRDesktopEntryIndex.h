#pragma once

#include "platform/ZRDesktopEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QFileSystemWatcher;

// The installed desktop entries indexed by the MIME types they open, for "Open
// With" lists. Made on first use and anew when an applications folder changes.
// Entries that ask to stay out of menus (NoDisplay) are left out; of two entries
// with one desktop-file ID the one in the more important folder counts.
//
// A URL's type comes from QMimeDatabase by the file name's extension (no file is
// read or written); a web URL's is "x-scheme-handler/<scheme>". The entries of the
// type and of every type it derives from are answered, in the order of the folders
// and file names.
class ZRDesktopEntryIndex : public QObject {
    Q_OBJECT
public:
    static ZRDesktopEntryIndex& sharedIndex();

    // The entries that open the URL; none for a URL without a known type.
    QList<ZRDesktopEntry> entriesForURL(const QUrl& url);
    // The entries of the MIME type and of its parent types.
    QList<ZRDesktopEntry> entriesForMimeType(const QString& mimeType);
    // The installed entry of the ID ("org.example.Player.desktop"), shown or not.
    std::optional<ZRDesktopEntry> entryWithDesktopFileID(const QString& desktopFileID);
    // The MIME type the URL is opened as ("" when unknown).
    static QString mimeTypeForURL(const QUrl& url);

    // Reads the folders again on the next question.
    void invalidate();

private:
    ZRDesktopEntryIndex();
    void rebuildIfNeeded();
    void watchFolders();

    bool m_valid = false;
    QList<ZRDesktopEntry> m_entries;
    QHash<QString, QList<int>> m_entriesByMimeType;
    QHash<QString, int> m_entriesByID;
    QHash<QString, QList<int>> m_answersByType;
    QFileSystemWatcher* m_watcher = nullptr;
};
