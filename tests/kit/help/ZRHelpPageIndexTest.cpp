/*
 * Exercises help page indexing from raw HTML bytes up to search results. Most of the index tests
 * write pages into a temporary folder, build an index that asks a callback for that folder, and
 * compare the records, categories or search items it returns. Parsing and word splitting are also
 * called directly as static functions, with no disk involved. The later tests cover helpers for
 * finding a localized folder, cutting text out between markers, making sort strings and comparing
 * digits by value. That last comparison explains the expected orders of pages and anchors, where 2
 * comes before 10.
 */
#include "kit/help/ZRHelpManagerFileManagerExtensions.h"
#include "kit/help/ZRHelpManagerStringExtensions.h"
#include "kit/help/ZRHelpPageIndex.h"
#include "kit/help/ZRHelpPageRecord.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A help folder made of pages written by the test.
class HelpFolder {
public:
    HelpFolder() : m_folder(ZRTestEnvironment::makeTemporaryFolder()) {}

    QString path() const { return m_folder->path(); }

    void write(const QString& relativePath, const QByteArray& contents) const
    {
        // The path may name subfolders. QFile does not create missing directories, so the parent
        // has to exist before the file is opened.
        const QString file = path() + QLatin1Char('/') + relativePath;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // A failed ASSERT only leaves this function, which is why it must return void; the calling
        // test carries on. The file is flushed and closed when out goes out of scope, so an index
        // built afterwards reads complete contents.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    // A page with a body, optional markers in its head and anchors in its body.
    void writePage(const QString& relativePath, const QString& title, const QString& body,
        const QString& head = QString()) const
    {
        // The three-argument arg() fills all places in one pass, so a percent sign followed by a
        // digit in a title or body is not taken for another place.
        write(relativePath, QStringLiteral("<html><head><title>%1</title>%2</head><body>%3</body></html>")
                                .arg(title, head, body)
                                .toUtf8());
    }

    ZRHelpPageIndex index() const
    {
        // The callback holds its own copy of the path and no pointer to this object. The directory
        // behind the path must still exist when the index first looks, because it is asked for
        // lazily.
        const QString folder = path();
        return ZRHelpPageIndex([folder] { return folder; });
    }

private:
    // Owns the directory. QTemporaryDir by default deletes it on destruction, so the HelpFolder
    // has to live as long as an index still reads from it.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Makes the marker that gives a page its place: "10" becomes an HTML comment ending in index[10].
// The tests put it in the page's head.
QString indexMarker(const QString& index)
{
    return QStringLiteral("<!--com.orbitfold.help.index[%1]-->").arg(index);
}

// Keeps the order of the records, so comparing the result with a list checks the sorting as well
// as the contents.
QStringList pathsOf(const ZRArray& records)
{
    QStringList paths;
    for (const ZRValue& record : records)
        paths.append(record.toDictionary().stringForKey(ZRHelpPageRecord::kPath));
    return paths;
}

// A record without the key adds an empty string instead of being skipped, so position n in the
// result still belongs to record n.
QStringList stringsOf(const ZRArray& records, const QString& key)
{
    QStringList values;
    for (const ZRValue& record : records)
        values.append(record.toDictionary().stringForKey(key));
    return values;
}

} // namespace

// Compared as text, marker 10 would come before 2 and page10.html before page2.html; the expected
// list holds only if digit runs are compared by value. The three files that are not pages carry
// marker 1, so one accepted by mistake would show up at the very front.
TEST(ZRHelpPageIndex, OrdersPagesByTheirIndexMarkersNumericallyAndUnmarkedPagesLast)
{
    HelpFolder folder;
    folder.writePage(QStringLiteral("c.html"), QStringLiteral("C"), QStringLiteral("Third page"));
    folder.writePage(QStringLiteral("b.html"), QStringLiteral("B"), QStringLiteral("Second page"), indexMarker("10"));
    folder.writePage(QStringLiteral("a.html"), QStringLiteral("A"), QStringLiteral("First page"), indexMarker("2"));
    folder.writePage(QStringLiteral("page10.html"), QStringLiteral("P10"), QStringLiteral("Unmarked page"));
    folder.writePage(QStringLiteral("page2.html"), QStringLiteral("P2"), QStringLiteral("Unmarked page"));
    // Not pages: other extensions, upper case, hidden files.
    folder.writePage(QStringLiteral("d.htm"), QStringLiteral("D"), QStringLiteral("Not a page"), indexMarker("1"));
    folder.writePage(QStringLiteral("e.HTML"), QStringLiteral("E"), QStringLiteral("Not a page"), indexMarker("1"));
    folder.writePage(QStringLiteral(".hidden.html"), QStringLiteral("H"), QStringLiteral("Hidden"), indexMarker("1"));

    ZRHelpPageIndex index = folder.index();
    EXPECT_EQ(pathsOf(index.pageRepresentations()),
        QStringList({"a.html", "b.html", "c.html", "page2.html", "page10.html"}));
    // Unmarked pages get an index after every marker.
    const ZRDictionary unmarked = index.pageRecordForRelativePath(QStringLiteral("c.html"));
    // The path follows the number so that unmarked pages, which tie on the number, are ordered
    // among themselves: c.html, then page2.html, then page10.html.
    EXPECT_EQ(unmarked.stringForKey(ZRHelpPageRecord::kIndex), QStringLiteral("2147483647.c.html"));
}

// The key is the percent-encoded path relative to the help folder, while the URL stored under it
// still leads to the real file name with its space.
TEST(ZRHelpPageIndex, KeysPagesByTheirEscapedRelativePathsAtAnyDepth)
{
    HelpFolder folder;
    folder.writePage(QStringLiteral("Getting Started.html"), QStringLiteral("Start"), QStringLiteral("Words here"));
    folder.writePage(QStringLiteral("sub/page.html"), QStringLiteral("Sub"), QStringLiteral("Words here"));
    ZRHelpPageIndex index = folder.index();
    const QHash<QString, QUrl> pages = index.pageURLsByRelativePath();
    // QHash has no defined order, so the size and the single keys are checked instead of a list.
    EXPECT_EQ(QStringList(pages.keys()).size(), 2);
    EXPECT_TRUE(pages.contains(QStringLiteral("Getting%20Started.html")));
    EXPECT_TRUE(pages.contains(QStringLiteral("sub/page.html")));
    EXPECT_EQ(pages.value(QStringLiteral("Getting%20Started.html")).toLocalFile(),
        folder.path() + QStringLiteral("/Getting Started.html"));
    // A URL of the page, with a fragment, names the page again.
    EXPECT_EQ(index.relativePathForURL(QUrl(pages.value(QStringLiteral("sub/page.html")).toString() + "#intro")),
        QStringLiteral("sub/page.html"));
    // A file outside the help folder gives a null string, although its file name equals that of an
    // indexed page.
    EXPECT_TRUE(index.relativePathForURL(QUrl::fromLocalFile(QStringLiteral("/elsewhere/page.html"))).isNull());
}

// When the body element is missing, the head counts for nothing either: "No Body" is passed over
// in favour of the path. Had marker 1 been read, nobody.html would come first; instead it stands
// between empty.html and other.html by path.
TEST(ZRHelpPageIndex, APageWithoutBodyHasNoWordsAndIsTitledByItsPath)
{
    HelpFolder folder;
    folder.write(QStringLiteral("nobody.html"),
        "<html><head><title>No Body</title><!--com.orbitfold.help.index[1]--></head>text</html>");
    // A file of zero bytes is still listed as a page.
    folder.write(QStringLiteral("empty.html"), "");
    folder.writePage(QStringLiteral("other.html"), QStringLiteral("Other"), QStringLiteral("Some words"));
    ZRHelpPageIndex index = folder.index();
    const ZRDictionary page = index.pageRecordForRelativePath(QStringLiteral("nobody.html"));
    EXPECT_EQ(page.stringForKey(ZRHelpPageRecord::kTitle), QStringLiteral("nobody.html"));
    EXPECT_TRUE(page.arrayForKey(ZRHelpPageRecord::kWords).isEmpty());
    EXPECT_TRUE(page.arrayForKey(ZRHelpPageRecord::kAnchors).isEmpty());
    // Its index marker is not read: it sorts among the unmarked pages.
    EXPECT_EQ(pathsOf(index.pageRepresentations()), QStringList({"empty.html", "nobody.html", "other.html"}));
}

TEST(ZRHelpPageIndex, SplitsWordsAtWhiteSpacePunctuationAndDigitsButKeepsHyphens)
{
    // The apostrophe splits "don't" into don and t, and t is dropped for being a single character.
    // The digit 3 only separates its neighbours. Words come out in lower case and in order of
    // first appearance.
    EXPECT_EQ(ZRHelpPageIndex::wordsFromString(QStringLiteral("Drag-and-drop 3 files, don't wait")),
        QStringList({"drag-and-drop", "files", "don", "wait"}));
    // Symbols are no separators; each word is listed once; two UTF-16 units at least.
    EXPECT_EQ(ZRHelpPageIndex::wordsFromString(QStringLiteral("C++ and c++ x1y A")), QStringList({"c++", "and"}));
    // Each piece is either a separator or one character long, so nothing is left; the result is an
    // empty list.
    EXPECT_TRUE(ZRHelpPageIndex::wordsFromString(QStringLiteral("a 1 ! .")).isEmpty());
}

// Tags separate words: "bold" and "word" touch in the source except for the closing tag, yet
// become two entries. The body start is found in upper case too, and the closing body tag may be
// missing.
TEST(ZRHelpPageIndex, ParsesBodyTextWithoutCommentsAndTags)
{
    const ZRHelpPageIndex::Page page = ZRHelpPageIndex::parsePage(
        "<html><head><title> Spaced Title </title></head><BODY><p>Visible<!-- hidden words --> text</p>"
        "<b>bold</b>word<!-- unterminated comment removes everything after",
        QStringLiteral("page.html"));
    EXPECT_EQ(page.words, QStringList({"visible", "text", "bold", "word"}));
    // The title is taken as written.
    EXPECT_EQ(page.title, QStringLiteral(" Spaced Title "));
    // parsePage reports a missing marker as null. The high index that sorts unmarked pages last
    // appears only in the page records.
    EXPECT_TRUE(page.index.isNull());
    EXPECT_FALSE(page.quickAccessCategories.has_value());
}

// The bar separates category names. Without the closing bracket the whole marker is dropped, so no
// partial list such as Tips alone comes out.
TEST(ZRHelpPageIndex, ReadsQuickAccessMarkersOnlyWhenClosed)
{
    const ZRHelpPageIndex::Page closed = ZRHelpPageIndex::parsePage(
        "<head><!--com.orbitfold.help.quickaccess[Tips|Menus]--></head><body>words</body>", QStringLiteral("a.html"));
    // Must stop the test here on failure, since the next check dereferences the optional.
    ASSERT_TRUE(closed.quickAccessCategories.has_value());
    EXPECT_EQ(*closed.quickAccessCategories, QStringList({"Tips", "Menus"}));
    const ZRHelpPageIndex::Page open = ZRHelpPageIndex::parsePage(
        "<head><!--com.orbitfold.help.quickaccess[Tips|Menus--></head><body>words</body>", QStringLiteral("a.html"));
    EXPECT_FALSE(open.quickAccessCategories.has_value());
}

// Seven anchors go in and four come out. A name ending in _noindex is skipped, and the empty name
// ends the scan, so After_End is not reached. In display names underscores become spaces and words
// get a capital: =L= keeps the next letter small ("and"), =U= raises it inside a word
// ("QuickTime"). Text in brackets is the category, and what stands before the bracket, as in
// "x[Menus]", is left out of the name.
TEST(ZRHelpPageIndex, IndexesNamedAnchorsWithCategoriesAndDisplayNames)
{
    const ZRHelpPageIndex::Page page = ZRHelpPageIndex::parsePage("<body>Text"
                                                                  "<a name=\"[Tips]Keyboard_Shortcuts\">x</a>"
                                                                  "<a name=\"Setup_noindex\">x</a>"
                                                                  "<A NAME=\"Movies_=L=and_Groups\">x</a>"
                                                                  "<a name=\"Quick=U=time_tricks\">x</a>"
                                                                  "<a name=\"x[Menus]Edit,_Copy\">x</a>"
                                                                  "<a name=\"\">end</a>"
                                                                  "<a name=\"After_End\">x</a></body>",
        QStringLiteral("sub/page.html"));
    // Asserted because the checks below take elements by position.
    ASSERT_EQ(page.anchors.count(), 4);
    EXPECT_EQ(stringsOf(page.anchors, ZRHelpAnchorRecord::kFragment),
        QStringList({"[Tips]Keyboard_Shortcuts", "Movies_=L=and_Groups", "Quick=U=time_tricks", "x[Menus]Edit,_Copy"}));
    EXPECT_EQ(stringsOf(page.anchors, ZRHelpAnchorRecord::kName),
        QStringList({"Keyboard Shortcuts", "Movies and Groups", "QuickTime Tricks", "Edit, Copy"}));
    EXPECT_EQ(stringsOf(page.anchors, ZRHelpAnchorRecord::kCategory), QStringList({"Tips", "", "", "Menus"}));
    // The list above shows an empty string both for a missing and for an empty category; this
    // check settles that the key is absent.
    EXPECT_FALSE(page.anchors.objectAtIndex(1).toDictionary().containsKey(ZRHelpAnchorRecord::kCategory));
    // The comma is dropped for sorting but stays in the display name "Edit, Copy".
    EXPECT_EQ(stringsOf(page.anchors, ZRHelpAnchorRecord::kSortString).last(), QStringLiteral("Edit Copy"));
    EXPECT_EQ(stringsOf(page.anchors, ZRHelpAnchorRecord::kPath).first(), QStringLiteral("sub/page.html"));
}

// Tips collects B 10, B 2 and Same from one.html, then Same and B from two.html. The second Same
// is dropped and the one from the earlier page stays, so its path is one.html. Sorting then gives
// B, B 2, B 10, Same, which moves the anchor from two.html to the front.
TEST(ZRHelpPageIndex, ListsEachCategorysAnchorsInNumericOrderOnce)
{
    HelpFolder folder;
    folder.writePage(QStringLiteral("one.html"), QStringLiteral("One"),
        QStringLiteral("Words<a name=\"[Tips]B_10\"></a><a name=\"[Tips]B_2\"></a><a name=\"[Tips]Same\"></a>"),
        indexMarker("1"));
    folder.writePage(QStringLiteral("two.html"), QStringLiteral("Two"),
        QStringLiteral("Words<a name=\"[Tips]Same\"></a><a name=\"[Tips]B\"></a><a name=\"[Keys]Space\"></a>"
                       "<a name=\"Plain\"></a>"),
        indexMarker("2"));
    const QHash<QString, ZRArray> categories = folder.index().anchorsByCategory();
    // Tips and Keys only: the anchor named Plain has no category and creates no entry.
    EXPECT_EQ(QStringList(categories.keys()).size(), 2);
    EXPECT_EQ(stringsOf(categories.value(QStringLiteral("Tips")), ZRHelpAnchorRecord::kName),
        QStringList({"B", "B 2", "B 10", "Same"}));
    EXPECT_EQ(stringsOf(categories.value(QStringLiteral("Tips")), ZRHelpAnchorRecord::kPath),
        QStringList({"two.html", "one.html", "one.html", "one.html"}));
    EXPECT_EQ(stringsOf(categories.value(QStringLiteral("Keys")), ZRHelpAnchorRecord::kName), QStringList({"Space"}));
}

// All words of the query must be found, and the beginning of a page's word is enough: "drag ic"
// finds drag.html through drag-and-drop and icons, while uber.html has drag but nothing for ic.
TEST(ZRHelpPageIndex, MatchesPagesWhoseWordsHoldEveryQueryWord)
{
    HelpFolder folder;
    folder.writePage(QStringLiteral("drag.html"), QStringLiteral("Dragging"),
        QStringLiteral("Drag-and-drop the icons"), indexMarker("1"));
    folder.writePage(QStringLiteral("uber.html"), QStringLiteral("About"), QStringLiteral("uber alles drag"),
        indexMarker("2"));
    folder.writePage(QStringLiteral("wide.html"), QStringLiteral("Wide"), QStringLiteral("cafe icons"), indexMarker("3"));
    ZRHelpPageIndex index = folder.index();

    struct Case {
        const char* query;
        QStringList titles;
    };
    // The literal is split before "ber" because a hex escape swallows the hex digits that follow
    // it, and b and e are such digits.
    const Case cases[] = {
        {"drag ic", {"Dragging"}},
        {"DRAG", {"Dragging", "About"}},
        {"a", {}},                          // no word of two characters
        {"\xC3\x9C" "ber", {"About"}},      // Über: diacritics ignored
        {"\xEF\xBD\x83\xEF\xBD\x81\xEF\xBD\x86\xC3\xA9", {"Wide"}}, // full-width "café"
        {"icons", {"Dragging", "Wide"}},
        {"missing", {}},
    };
    for (const Case& c : cases) {
        // Limit 0 means no limit, as "icons" lists two pages. With false the result holds plain
        // titles, and the null abort path stops nothing.
        EXPECT_EQ(index.itemsWithSearchString(QString::fromUtf8(c.query), 0, false, QString()).stringList(), c.titles)
            << c.query;
    }
    // A limit answers the first pages in page order.
    EXPECT_EQ(index.itemsWithSearchString(QStringLiteral("icons"), 1, false, QString()).stringList(),
        QStringList({"Dragging"}));
    // Wrapped items carry title, path and the query's words.
    const ZRDictionary item = index.itemsWithSearchString(QStringLiteral("Drag, ICONS"), 0, true, QString())
                                  .firstObject()
                                  .toDictionary();
    EXPECT_EQ(item.stringForKey(ZRHelpSearchItem::kPath), QStringLiteral("drag.html"));
    // The words are those the index made of the query, in lower case and without the comma, not
    // the text as typed.
    EXPECT_EQ(item.arrayForKey(ZRHelpSearchItem::kWords).stringList(), QStringList({"drag", "icons"}));
    // A match of the abort path empties the result, even after other matches.
    EXPECT_TRUE(index.itemsWithSearchString(QStringLiteral("icons"), 0, false, QStringLiteral("wide.html")).isEmpty());
    // The abort path matters only if that page matches: wide.html does not contain "alles", so the
    // result stands.
    EXPECT_EQ(index.itemsWithSearchString(QStringLiteral("alles"), 0, false, QStringLiteral("wide.html")).stringList(),
        QStringList({"About"}));
}

TEST(ZRHelpPageIndex, WithoutAFolderStaysEmptyAndLooksAgain)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QString located;
    // Captured by reference so that the test can change the answer later. The variable is declared
    // before the index and therefore outlives it.
    ZRHelpPageIndex index([&located] { return located; });
    // An empty answer must not be remembered as the final result, or the page added below would
    // stay unseen.
    EXPECT_TRUE(index.pageURLsByRelativePath().isEmpty());
    located = folder->path();
    QFile page(folder->path() + QStringLiteral("/late.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<body>late words</body>");
    // Closing flushes the buffered bytes to disk before the index reads the file.
    page.close();
    EXPECT_EQ(QStringList(index.pageURLsByRelativePath().keys()), QStringList({"late.html"}));
}

// Each step adds one folder and asks again, so the order matters: nothing exists at first, then
// only Help in the container, then both Help folders.
TEST(ZRHelpManagerFileManagerExtensions, FindsTheLocalizedFolderOrTheContainersOwn)
{
    auto container = ZRTestEnvironment::makeTemporaryFolder();
    const QDir root(container->path());
    EXPECT_TRUE(localizedPathToDirectory(QStringLiteral("Help"), root.path()).isNull());
    root.mkpath(QStringLiteral("Help"));
    EXPECT_EQ(localizedPathToDirectory(QStringLiteral("Help"), root.path()), root.filePath(QStringLiteral("Help")));
    // Both folders exist from here on, so this answer shows that the localized one takes
    // precedence.
    root.mkpath(QStringLiteral("English.lproj/Help"));
    EXPECT_EQ(localizedPathToDirectory(QStringLiteral("Help"), root.path()),
        root.filePath(QStringLiteral("English.lproj/Help")));
    // A null name gives null instead of the container itself, and a container that does not exist
    // gives null as well.
    EXPECT_TRUE(localizedPathToDirectory(QString(), root.path()).isNull());
    EXPECT_TRUE(localizedPathToDirectory(QStringLiteral("Help"), root.filePath(QStringLiteral("none"))).isNull());
    // The container itself is the last candidate.
    EXPECT_EQ(localizedDirectoryCandidates().last(), QString());
}

TEST(ZRHelpManagerStringExtensions, FindsContentBetweenMarkersIgnoringCase)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* suffix;
        const char* expected; // null: none
    };
    // An empty prefix starts at the beginning of the text and an empty suffix runs to its end:
    // "start]end" with only "]" gives start. Markers match in either case, while the content keeps
    // its own.
    const Case cases[] = {
        {"a<TITLE>Name</title>b", "<title>", "</title>", "Name"},
        {"<title></title>", "<title>", "</title>", ""},
        {"no marker", "<title>", "</title>", nullptr},
        {"<title>open", "<title>", "</title>", nullptr},
        {"start]end", "", "]", "start"},
        {"x[rest", "[", "", "rest"},
    };
    for (const Case& c : cases) {
        const QString found = helpManagerContentBetweenPrefix(
            QString::fromUtf8(c.text), QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix));
        // The null cases need isNull: QString treats null and empty as equal, so a plain
        // comparison would accept an empty string too.
        if (c.expected)
            EXPECT_EQ(found, QString::fromUtf8(c.expected)) << c.text;
        else
            EXPECT_TRUE(found.isNull()) << c.text;
    }
}

// Only the ignored characters go and the spaces stay, so "Copy (and) Paste." becomes "Copy and
// Paste" with single spaces.
TEST(ZRHelpManagerStringExtensions, MakesSortStringsAndValueDescriptions)
{
    EXPECT_EQ(helpManagerAnchorSortStringByIgnoringCharactersFromSet(QStringLiteral("Plain words"), helpManagerIsPunctuation),
        QStringLiteral("Plain words"));
    EXPECT_EQ(helpManagerAnchorSortStringByIgnoringCharactersFromSet(QStringLiteral("Edit, Copy (and) Paste."),
                  helpManagerIsPunctuation),
        QStringLiteral("Edit Copy and Paste"));
    EXPECT_EQ(helpManagerDescriptionOrValue(ZRValue()), QStringLiteral("(No Value)"));
    // A bool has to be told apart from a number, or true would read as 1.
    EXPECT_EQ(helpManagerDescriptionOrValue(true), QStringLiteral("Yes"));
    EXPECT_EQ(helpManagerDescriptionOrValue(false), QStringLiteral("No"));
    EXPECT_EQ(helpManagerDescriptionOrValue(42), QStringLiteral("42"));
    EXPECT_EQ(helpManagerDescriptionOrValue(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(helpManagerDescriptionOrValue(QStringLiteral("text")), QStringLiteral("text"));
}

TEST(ZRHelpManagerStringExtensions, ComparesDigitRunsByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // "10_" and "10" tie on the number and the longer one is greater. "007" and "7" give 0, so a
    // result of 0 does not mean that the strings are identical.
    const Case cases[] = {
        {"2", "10", -1},
        {"page2.html", "page10.html", -1},
        {"10_", "10", 1},
        {"007", "7", 0},
        {"a", "B", 1}, // letters compare by code unit
        {"abc", "abc", 0},
        {"2147483647.a", "99", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpManagerCompareNumerically(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected)
            << c.a << " " << c.b;
}
