#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The help pages of the help folder and what the viewer knows of them: every
// page's words, title, place in the page order, named anchors and the anchor
// categories it wants offered (the markers are described in docs/help-pages.md).
// The page dictionary and the page records are each built once, on first use,
// under a lock of their own, so the first caller builds and a concurrent one waits
// for the finished collection; afterwards they do not change (a page added to the
// folder later is not seen). Without a help folder the dictionary stays empty and
// the folder is looked for again on the next request.
class ZRHelpPageIndex {
public:
    using FolderLocator = std::function<QString()>;
    explicit ZRHelpPageIndex(FolderLocator locator);

    // The application's help folder: the "Help" folder (or the name the Info
    // dictionary gives) of the user's data folder for the application, else the
    // one in the application's resources; each through its language folders.
    static QString installedHelpFolder();

    // What one page file holds.
    struct Page {
        QStringList words;
        QString title;
        QString index;
        std::optional<QStringList> quickAccessCategories;
        ZRArray anchors;
    };
    // Parses a page's contents (the encoding found from the data).
    static Page parsePage(const QByteArray& contents, const QString& relativePath);
    // The words of a text: pieces between white space, punctuation (but "-") and
    // digits, of at least two characters, lower case, each once in order.
    static QStringList wordsFromString(const QString& text);

    // The folder found (empty until found).
    QString helpFolder();
    QHash<QString, QUrl> pageURLsByRelativePath();
    // The page records (ZRHelpPageRecord) in page order.
    ZRArray pageRepresentations();
    // Category -> anchor records of every page, sorted, equal names once. Built on
    // the first call.
    QHash<QString, ZRArray> anchorsByCategory();

    // The page's words, and through the out-values (each may be null) its title,
    // index text, quick-access categories and anchors; empty for an unknown page.
    QStringList wordsFromRelativePath(const QString& relativePath, QString* title, QString* index,
        std::optional<QStringList>* quickAccessCategories, ZRArray* anchors);
    // The relative path of a page URL, or null when the URL is no page of the folder
    // (a fragment is ignored).
    QString relativePathForURL(const QUrl& url);
    // The record of a page, or nil.
    ZRDictionary pageRecordForRelativePath(const QString& relativePath);

    // The pages whose words hold every query word (as a substring of some page
    // word, ignoring case, diacritics and width), in page order: search items
    // (ZRHelpSearchItem) when wrap is set, else their titles. A positive limit ends
    // the search once reached; a match of the abort path empties the result at once.
    ZRArray itemsWithSearchString(const QString& query, int resultLimit, bool wrap, const QString& abortIfFoundForRelativePath);

private:
    QHash<QString, QUrl> buildPageURLs(const QString& folder);
    ZRArray buildPageRepresentations();

    FolderLocator m_locator;
    QMutex m_pagesLock;
    QString m_folder;
    QHash<QString, QUrl> m_pageURLsByRelativePath;
    QMutex m_recordsLock;
    ZRArray m_pageRepresentations;
    QMutex m_anchorsLock;
    std::optional<QHash<QString, ZRArray>> m_anchorsByCategory;
};
