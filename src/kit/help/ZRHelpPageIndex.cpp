/*
 * Turns a folder of HTML help pages into searchable records, step by step and on demand. The
 * locator names the folder, the folder scan maps relative paths to URLs, each page is read and
 * parsed into words, title, markers and anchors, and the sorted records then serve the search and
 * the anchor menus. The URL map, the records and the anchors by category are cached, each under
 * its own lock. Building the records takes the pages lock while the records lock is held, so code
 * that takes both must keep that order.
 */
#include "kit/help/ZRHelpPageIndex.h"

#include "kit/help/ZRHelpManagerFileManagerExtensions.h"
#include "kit/help/ZRHelpManagerStringExtensions.h"
#include "kit/help/ZRHelpPageRecord.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLog.h"
#include "platform/ZRResources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace {
const QString kIndexMarkerPrefix = QStringLiteral("<!--com.orbitfold.help.index[");
const QString kQuickAccessMarkerPrefix = QStringLiteral("<!--com.orbitfold.help.quickaccess[");
const QString kMarkerSuffix = QStringLiteral("]-->");
const QString kLowercasePlaceholder = QStringLiteral("==Lowercase");

QString helpFolderName()
{
    // The first key with a non-empty value wins; without one the folder is called "Help".
    for (const QString& key :
        {QStringLiteral("com.orbitfold.ZRHelpManager.HelpBookFolder"), QStringLiteral("CFBundleHelpBookFolder")}) {
        const QString name = ZRBundleInfo::stringForInfoDictionaryKey(key);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Help");
}

QString textOfPage(const QByteArray& contents)
{
    // A byte order mark decides first, then the charset the page declares. If neither gives an
    // encoding that Qt can decode, the bytes are read as UTF-8.
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(contents);
    if (!encoding)
        encoding = QStringConverter::encodingForHtml(contents);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(contents);
}

// Removes every comment; an unterminated one takes the rest of the text with it.
QString withoutComments(const QString& text)
{
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype start = text.indexOf(QLatin1String("<!--"), position);
        if (start < 0) {
            result += QStringView(text).mid(position);
            break;
        }
        result += QStringView(text).mid(position, start - position);
        // The search starts behind the four opening characters, so the dashes of the opening
        // cannot also serve as part of the closing mark.
        const qsizetype end = text.indexOf(QLatin1String("-->"), start + 4);
        if (end < 0)
            break;
        position = end + 3;
    }
    return result;
}

// The text between tags, each piece after one blank; an unterminated tag takes
// the rest of the text with it.
QString withoutTags(const QString& text)
{
    QString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype start = text.indexOf(QLatin1Char('<'), position);
        // The blank keeps words apart that just a tag separates: "one", a line-break tag and "two"
        // give " one two" instead of "onetwo".
        result += QLatin1Char(' ');
        if (start < 0) {
            result += QStringView(text).mid(position);
            break;
        }
        result += QStringView(text).mid(position, start - position);
        const qsizetype end = text.indexOf(QLatin1Char('>'), start + 1);
        if (end < 0)
            break;
        position = end + 1;
    }
    return result;
}

bool separatesWords(QChar character)
{
    // The hyphen is punctuation too and so needs its exception: "read-only" stays one word. Digits
    // separate, which turns "mp3" into "mp", while symbols such as "+" are not punctuation and
    // stay in the word.
    return character != QLatin1Char('-') && (character.isSpace() || character.isPunct() || character.isDigit());
}

QString anchorDisplayName(QString label)
{
    label.replace(QLatin1Char('_'), QLatin1Char(' '));
    // "=L=" keeps the next letter lower case and "=U=" makes it upper case. The placeholder ends
    // in a letter, so what follows counts as the middle of a word, and capitalizing leaves the
    // placeholder itself unchanged, so it can be removed afterwards. "=L=i=U=pod" becomes
    // "==Lowercasei=U=Pod" and finally "iPod". A new placeholder must keep both properties.
    label.replace(QLatin1String("=L="), kLowercasePlaceholder);
    QString name = helpManagerCapitalizedString(label.trimmed());
    name.remove(kLowercasePlaceholder);
    name.remove(QLatin1String("=U="));
    return name;
}

ZRArray anchorsOfBody(const QString& body, const QString& relativePath)
{
    // Anchors are recognized by this exact text, apart from letter case: name must be the first
    // attribute, after one blank and in double quotes.
    static const QString opening = QStringLiteral("<a name=\"");
    ZRArray anchors = ZRArray::create();
    qsizetype position = 0;
    while (true) {
        const qsizetype found = body.indexOf(opening, position, Qt::CaseInsensitive);
        if (found < 0)
            break;
        const qsizetype start = found + opening.size();
        // A name whose closing quote is missing runs to the end of the body.
        qsizetype end = body.indexOf(QLatin1Char('"'), start);
        if (end < 0)
            end = body.size();
        const QString fragment = body.mid(start, end - start);
        position = end;
        if (fragment.isEmpty())
            break;
        // The suffix, in any letter case, keeps an anchor out of the records; the page itself
        // still contains it as a link target.
        if (fragment.toLower().endsWith(QLatin1String("_noindex")))
            continue;
        QString category;
        QString label = fragment;
        // "[setup]First_Steps" has its bracket at 6, which gives the category "setup" and the
        // label "First_Steps", shown as "First Steps". The opening bracket may be absent, and text
        // before it is dropped.
        const qsizetype bracket = fragment.indexOf(QLatin1Char(']'));
        if (bracket >= 0) {
            category = fragment.left(bracket);
            const qsizetype opener = category.indexOf(QLatin1Char('['));
            if (opener >= 0)
                category = category.mid(opener + 1);
            label = fragment.mid(bracket + 1);
        }
        const QString name = anchorDisplayName(label);
        ZRDictionary anchor = ZRDictionary::create();
        anchor.setObject(relativePath, ZRHelpAnchorRecord::kPath);
        // The fragment is stored as written, with brackets and underscores, because a link must
        // match the name in the page.
        anchor.setObject(fragment, ZRHelpAnchorRecord::kFragment);
        anchor.setObject(name, ZRHelpAnchorRecord::kName);
        anchor.setObject(helpManagerAnchorSortStringByIgnoringCharactersFromSet(name, helpManagerIsPunctuation),
            ZRHelpAnchorRecord::kSortString);
        // The key is present whenever there was a closing bracket, even for an empty category;
        // anchorsByCategory() tests for the key, not for its text.
        if (bracket >= 0)
            anchor.setObject(category, ZRHelpAnchorRecord::kCategory);
        anchors.addObject(anchor);
    }
    return anchors;
}

// Lower case, without diacritics, compatibility forms (full width) made plain.
QString foldedForSearch(const QString& text)
{
    // Decomposing has to come first, as a composed letter is not itself a mark: "Über" becomes
    // "U", a separate diaeresis and "ber", then "Uber", and after folding "uber".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded += character;
    }
    return folded.toCaseFolded();
}
} // namespace

ZRHelpPageIndex::ZRHelpPageIndex(FolderLocator locator)
    : m_locator(std::move(locator))
{
}

// Looks in the user's data folder before the application's resources, so pages installed there
// take precedence. There the language folders under "Help" come first, then the help folder
// directly under the bundle name. Without a bundle name just the resources are searched.
QString ZRHelpPageIndex::installedHelpFolder()
{
    const QString folderName = helpFolderName();
    const QString bundleName = ZRBundleInfo::bundleName();
    if (!bundleName.isEmpty()) {
        const QString applicationSupport
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + bundleName;
        QString found = localizedPathToDirectory(folderName, applicationSupport + QStringLiteral("/Help"));
        if (found.isEmpty() && QFileInfo(applicationSupport + QLatin1Char('/') + folderName).isDir())
            found = applicationSupport + QLatin1Char('/') + folderName;
        if (!found.isEmpty())
            return QFileInfo(found).canonicalFilePath();
    }
    return localizedPathToDirectory(folderName, ZRResourcesPath());
}

// Answers an empty Page, without title or anchors, for empty contents, a missing body or a body
// without words. The body tag is matched in any letter case but without attributes.
ZRHelpPageIndex::Page ZRHelpPageIndex::parsePage(const QByteArray& contents, const QString& relativePath)
{
    Page page;
    if (contents.isEmpty())
        return page;
    const QString text = textOfPage(contents);
    const qsizetype bodyStart = text.indexOf(QLatin1String("<body>"), 0, Qt::CaseInsensitive);
    if (bodyStart < 0)
        return page;
    // Comments go before tags, because a ">" inside a comment would otherwise end the tag early
    // and let comment text into the words.
    const QString body = withoutComments(text.mid(bodyStart));
    if (body.isEmpty())
        return page;
    page.words = wordsFromString(withoutTags(body));
    if (page.words.isEmpty())
        return page;
    // Title and markers are read from the full text: the title stands before the body, and the
    // markers are themselves comments, which the body has already lost.
    page.title = helpManagerContentBetweenPrefix(text, QStringLiteral("<title>"), QStringLiteral("</title>"));
    page.index = helpManagerContentBetweenPrefix(text, kIndexMarkerPrefix, kMarkerSuffix);
    const QString quickAccess = helpManagerContentBetweenPrefix(text, kQuickAccessMarkerPrefix, kMarkerSuffix);
    // Null means that the page has no marker, whereas an empty marker still counts as one.
    // "basics|printing" gives two categories.
    if (!quickAccess.isNull())
        page.quickAccessCategories = quickAccess.split(QLatin1Char('|'));
    page.anchors = anchorsOfBody(body, relativePath);
    return page;
}

// Gives lower-case words in the order of their first appearance, without duplicates: "Copy the
// file, copy 2 files" yields copy, the, file, files. Pages and queries both pass through here, so
// a change to the splitting affects both sides of the search.
QStringList ZRHelpPageIndex::wordsFromString(const QString& text)
{
    QStringList words;
    QSet<QString> seen;
    QString word;
    const auto finishWord = [&] {
        // Words of a single character are dropped.
        if (word.size() >= 2) {
            const QString lower = word.toLower();
            if (!seen.contains(lower)) {
                seen.insert(lower);
                words.append(lower);
            }
        }
        word.clear();
    };
    for (QChar character : text) {
        if (separatesWords(character))
            finishWord();
        else
            word += character;
    }
    // The last word has no separator behind it and would be lost without this call.
    finishWord();
    return words;
}

QString ZRHelpPageIndex::helpFolder()
{
    // Locates the folder if that has not happened yet, which sets m_folder. The call takes and
    // releases m_pagesLock itself, so the lock below comes after it.
    pageURLsByRelativePath();
    QMutexLocker locker(&m_pagesLock);
    return m_folder;
}

QHash<QString, QUrl> ZRHelpPageIndex::pageURLsByRelativePath()
{
    QMutexLocker locker(&m_pagesLock);
    // An empty map counts as not built: if the locator finds no folder, or the folder has no
    // pages, the next call tries again. A filled map is kept. The locator and the folder scan run
    // while the lock is held, so other callers wait for them.
    if (m_pageURLsByRelativePath.isEmpty()) {
        const QString folder = m_locator ? m_locator() : QString();
        if (!folder.isEmpty()) {
            m_folder = folder;
            m_pageURLsByRelativePath = buildPageURLs(folder);
        }
    }
    return m_pageURLsByRelativePath;
}

QHash<QString, QUrl> ZRHelpPageIndex::buildPageURLs(const QString& folder)
{
    QHash<QString, QUrl> pages;
    // Folder and files are compared in percent-encoded form, so the keys are encoded as well:
    // "First Steps.html" is stored as "First%20Steps.html", and lookups have to use that spelling.
    const QString folderURL = QString::fromLatin1(QUrl::fromLocalFile(folder).toEncoded());
    QDirIterator iterator(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (iterator.hasNext()) {
        const QString path = iterator.next();
        // The comparison is case-sensitive, so a file ending in ".HTML" is no page.
        if (QFileInfo(path).suffix() != QLatin1String("html"))
            continue;
        const QUrl url = QUrl::fromLocalFile(path);
        QString relativePath = QString::fromLatin1(url.toEncoded());
        if (!relativePath.startsWith(folderURL)) {
            ZRLog(QStringLiteral("help file enumeration error: %1").arg(path));
            continue;
        }
        relativePath = relativePath.mid(folderURL.size());
        // The slash is left over just when the folder's URL does not end with one; keys start
        // without it.
        if (relativePath.startsWith(QLatin1Char('/')))
            relativePath.remove(0, 1);
        pages.insert(relativePath, url);
    }
    return pages;
}

// Reads and parses the file on each call, without a cache. An unknown path gives an empty URL,
// which is not a local file, and like an unreadable file it ends in an empty Page. Each output
// that is not null is written in any case, so old values do not survive.
QStringList ZRHelpPageIndex::wordsFromRelativePath(const QString& relativePath, QString* title, QString* index,
    std::optional<QStringList>* quickAccessCategories, ZRArray* anchors)
{
    const QUrl url = pageURLsByRelativePath().value(relativePath);
    Page page;
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (file.open(QIODevice::ReadOnly))
            page = parsePage(file.readAll(), relativePath);
    }
    if (title)
        *title = page.title;
    if (index)
        *index = page.index;
    if (quickAccessCategories)
        *quickAccessCategories = page.quickAccessCategories;
    if (anchors)
        *anchors = page.anchors;
    return page.words;
}

ZRArray ZRHelpPageIndex::pageRepresentations()
{
    // Held during the whole build, so a second thread waits for the result instead of parsing the
    // pages again.
    QMutexLocker locker(&m_recordsLock);
    if (m_pageRepresentations.isEmpty())
        m_pageRepresentations = buildPageRepresentations();
    return m_pageRepresentations;
}

ZRArray ZRHelpPageIndex::buildPageRepresentations()
{
    struct Entry {
        QString index;
        ZRDictionary record;
    };
    std::vector<Entry> entries;
    const QHash<QString, QUrl> pages = pageURLsByRelativePath();
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        const QString& path = page.key();
        QString title;
        QString index;
        std::optional<QStringList> quickAccess;
        ZRArray anchors;
        const QStringList words = wordsFromRelativePath(path, &title, &index, &quickAccess, &anchors);
        // Pages without an index marker get the largest 32-bit number in front, such as
        // "2147483647.intro.html". They sort behind pages whose index starts with a smaller
        // number, and by path among themselves.
        if (index.isEmpty())
            index = QStringLiteral("%1.%2").arg(std::numeric_limits<qint32>::max()).arg(path);
        ZRDictionary record = ZRDictionary::create();
        record.setObject(index, ZRHelpPageRecord::kIndex);
        // The path stands in for a missing title, so menus and search results have a text to show.
        record.setObject(title.isEmpty() ? path : title, ZRHelpPageRecord::kTitle);
        record.setObject(ZRArray::fromStringList(words), ZRHelpPageRecord::kWords);
        record.setObject(anchors ? anchors : ZRArray::create(), ZRHelpPageRecord::kAnchors);
        record.setObject(path, ZRHelpPageRecord::kPath);
        // The key is left out for a page without the marker, which keeps that case apart from a
        // marker with empty content.
        if (quickAccess)
            record.setObject(ZRArray::fromStringList(*quickAccess), ZRHelpPageRecord::kQuickAccess);
        entries.push_back({index, record});
    }
    // Equal index texts fall back to the relative path, so the order is the same
    // on every run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int byIndex = helpManagerCompareNumerically(a.index, b.index);
        if (byIndex != 0)
            return byIndex < 0;
        return helpManagerCompareNumerically(a.record.stringForKey(ZRHelpPageRecord::kPath),
                   b.record.stringForKey(ZRHelpPageRecord::kPath))
            < 0;
    });
    ZRArray records = ZRArray::create();
    for (const Entry& entry : entries)
        records.addObject(entry.record);
    return records;
}

QHash<QString, ZRArray> ZRHelpPageIndex::anchorsByCategory()
{
    // Fetched before m_anchorsLock is taken, so the slow page build does not run under this lock.
    const ZRArray pages = pageRepresentations();
    QMutexLocker locker(&m_anchorsLock);
    if (m_anchorsByCategory)
        return *m_anchorsByCategory;
    QHash<QString, QList<ZRDictionary>> collected;
    for (const ZRValue& page : pages) {
        for (const ZRValue& anchorValue : page.toDictionary().arrayForKey(ZRHelpPageRecord::kAnchors)) {
            const ZRDictionary anchor = anchorValue.toDictionary();
            if (anchor.containsKey(ZRHelpAnchorRecord::kCategory))
                collected[anchor.stringForKey(ZRHelpAnchorRecord::kCategory)].append(anchor);
        }
    }
    QHash<QString, ZRArray> byCategory;
    for (auto entry = collected.begin(); entry != collected.end(); ++entry) {
        QList<ZRDictionary>& anchors = entry.value();
        // Orders by the text without punctuation, then the shorter name, then the name itself.
        // Stability matters: full ties stay in page order, and the step below keeps the first of
        // them.
        std::stable_sort(anchors.begin(), anchors.end(), [](const ZRDictionary& a, const ZRDictionary& b) {
            const int bySortString = helpManagerCompareNumerically(
                a.stringForKey(ZRHelpAnchorRecord::kSortString), b.stringForKey(ZRHelpAnchorRecord::kSortString));
            if (bySortString != 0)
                return bySortString < 0;
            const QString nameA = a.stringForKey(ZRHelpAnchorRecord::kName);
            const QString nameB = b.stringForKey(ZRHelpAnchorRecord::kName);
            if (nameA.size() != nameB.size())
                return nameA.size() < nameB.size();
            return helpManagerCompareNumerically(nameA, nameB) < 0;
        });
        ZRArray sorted = ZRArray::create();
        QString previousName;
        for (const ZRDictionary& anchor : anchors) {
            const QString name = anchor.stringForKey(ZRHelpAnchorRecord::kName);
            // Compares neighbours and so relies on the sort. If pages 1.1 and 1.2 both have an
            // anchor "Printing" in the category, the menu leads to page 1.1.
            if (!sorted.isEmpty() && name == previousName)
                continue;
            sorted.addObject(anchor);
            previousName = name;
        }
        byCategory.insert(entry.key(), sorted);
    }
    m_anchorsByCategory = byCategory;
    return byCategory;
}

QString ZRHelpPageIndex::relativePathForURL(const QUrl& url)
{
    QString text = QString::fromLatin1(url.toEncoded());
    // A "#" inside a file name is encoded as "%23", so a plain one starts the fragment. A query is
    // not cut off, and a URL with one matches no page.
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.truncate(hash);
    const QHash<QString, QUrl> pages = pageURLsByRelativePath();
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        if (QString::fromLatin1(page.value().toEncoded()) == text)
            return page.key();
    }
    return {};
}

// Searches the records one by one, building them first if needed; an unknown path gives a default
// dictionary.
ZRDictionary ZRHelpPageIndex::pageRecordForRelativePath(const QString& relativePath)
{
    for (const ZRValue& page : pageRepresentations()) {
        const ZRDictionary record = page.toDictionary();
        if (record.stringForKey(ZRHelpPageRecord::kPath) == relativePath)
            return record;
    }
    return {};
}

// Goes through the records in page order and takes a page when each query word occurs inside some
// word of its body: "Print page" finds a page with "printing" and "pages". Words that stand just
// in the title tag are not searched.
ZRArray ZRHelpPageIndex::itemsWithSearchString(
    const QString& query, int resultLimit, bool wrap, const QString& abortIfFoundForRelativePath)
{
    ZRArray result = ZRArray::create();
    const QStringList queryWords = wordsFromString(query);
    // Also the answer for a query like "7" or "a", which leaves no words. Without this return,
    // all_of over an empty list would match every page.
    if (queryWords.isEmpty())
        return result;
    QStringList foldedQuery;
    for (const QString& word : queryWords)
        foldedQuery.append(foldedForSearch(word));
    for (const ZRValue& pageValue : pageRepresentations()) {
        const ZRDictionary page = pageValue.toDictionary();
        QStringList pageWords;
        for (const QString& word : page.arrayForKey(ZRHelpPageRecord::kWords).stringList())
            pageWords.append(foldedForSearch(word));
        const bool matches = std::all_of(foldedQuery.cbegin(), foldedQuery.cend(), [&pageWords](const QString& word) {
            return std::any_of(pageWords.cbegin(), pageWords.cend(),
                [&word](const QString& pageWord) { return pageWord.contains(word); });
        });
        if (!matches)
            continue;
        const QString path = page.stringForKey(ZRHelpPageRecord::kPath);
        // Drops the matches collected so far as well. This happens just when the search reaches
        // that page: with a limit of 1 and an earlier match, the loop has already returned. A null
        // path turns the test off.
        if (!abortIfFoundForRelativePath.isNull() && abortIfFoundForRelativePath == path)
            return ZRArray::create();
        if (wrap) {
            ZRDictionary item = ZRDictionary::create();
            item.setObject(page.stringForKey(ZRHelpPageRecord::kTitle), ZRHelpSearchItem::kTitle);
            item.setObject(path, ZRHelpSearchItem::kPath);
            // The words go out lower-cased but with their accents, not in the folded form used for
            // matching.
            item.setObject(ZRArray::fromStringList(queryWords), ZRHelpSearchItem::kWords);
            result.addObject(item);
        } else {
            result.addObject(page.stringForKey(ZRHelpPageRecord::kTitle));
        }
        // A limit of zero or less means no limit.
        if (resultLimit > 0 && result.count() >= resultLimit)
            return result;
    }
    return result;
}
