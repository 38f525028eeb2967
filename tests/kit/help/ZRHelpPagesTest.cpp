// The help pages that come with Movra (resources/Help): they must index, link
// to each other and offer only help links that the viewer acts on.

#include "kit/help/ZRHelpLink.h"
#include "kit/help/ZRHelpLinkDefaults.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/help/ZRHelpPageRecord.h"
#include "platform/ZRResources.h"
#include "support/ZRScreenshot.h"
#include "support/ZRWebPageTesting.h"

#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {
// The href attributes of a page.
QStringList linksOfPage(const QUrl& page)
{
    QFile file(page.toLocalFile());
    // A page that cannot be read gives an empty list, the same as a page without links.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList links;
    // Static, so the pattern is compiled once for all pages. It takes only lower-case href with
    // double quotes and stops at the next quote; group 1 is the value without the quotes.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(text); match.hasNext();)
        links.append(match.next().captured(1));
    return links;
}
} // namespace

TEST(ZRHelpPages, AreFoundInTheResourcesAndIndexed)
{
    ZRHelpManager& help = ZRHelpManager::helpManager();
    EXPECT_EQ(help.pageIndex().helpFolder(), ZRResourcesPath() + QStringLiteral("/Help"));
    const ZRArray pages = help.pageRepresentations();
    // Stops here if pages are missing, since the next line looks into the first record.
    ASSERT_GE(pages.count(), 4);
    EXPECT_EQ(pages.firstObject().toDictionary().stringForKey(ZRHelpPageRecord::kPath), QStringLiteral("overview.html"));
    // Categories are gathered over the whole folder, so a page may offer one whose anchors are on
    // another page.
    const QHash<QString, ZRArray> categories = help.pageIndex().anchorsByCategory();
    for (const ZRValue& value : pages) {
        const ZRDictionary page = value.toDictionary();
        const QString path = page.stringForKey(ZRHelpPageRecord::kPath);
        // Every page has its title, an index marker and words.
        EXPECT_NE(page.stringForKey(ZRHelpPageRecord::kTitle), path);
        EXPECT_FALSE(page.stringForKey(ZRHelpPageRecord::kIndex).startsWith(QStringLiteral("2147483647."))) << path.toStdString();
        EXPECT_GT(page.arrayForKey(ZRHelpPageRecord::kWords).count(), 20) << path.toStdString();
        // Every category it offers has anchors.
        for (const QString& category : page.arrayForKey(ZRHelpPageRecord::kQuickAccess).stringList())
            EXPECT_FALSE(categories.value(category).isEmpty()) << path.toStdString() << " " << category.toStdString();
    }
}

TEST(ZRHelpPages, LinkToPagesThatExistAndSetOnlyListedDefaults)
{
    ZRHelpManager& help = ZRHelpManager::helpManager();
    const QHash<QString, QUrl> pages = help.pageURLsByRelativePath();
    int helpLinks = 0;
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        for (const QString& link : linksOfPage(page.value())) {
            // Relative links become absolute file URLs here, based on the page that holds them; a
            // link with its own scheme stays as it is. Links that are neither help links nor local
            // files, such as web addresses, match neither branch and are not checked.
            const QUrl url = page.value().resolved(QUrl(link));
            if (url.scheme() == ZRHelpLink::kScheme) {
                const ZRHelpLink helpLink = ZRHelpLink::fromURL(url);
                EXPECT_EQ(helpLink.kind, ZRHelpLink::Kind::Default) << link.toStdString();
                EXPECT_TRUE(ZRHelpLinkDefaults::acceptsValueForKey(helpLink.value, helpLink.key)) << link.toStdString();
                ++helpLinks;
            } else if (url.isLocalFile()) {
                // toLocalFile leaves out the fragment, so a link to an anchor is checked for its
                // file only.
                EXPECT_TRUE(QFileInfo::exists(url.toLocalFile())) << page.key().toStdString() << " links to " << link.toStdString();
                // Images and other files need only exist, but a linked page must also be known to
                // the index.
                if (url.path().endsWith(QLatin1String(".html"))) {
                    EXPECT_FALSE(help.pageIndex().relativePathForURL(url).isNull()) << link.toStdString();
                }
            }
        }
    }
    // Guards against an empty pass: if no help link were found, the checks inside the loop would
    // not run and the test would succeed without them.
    EXPECT_GT(helpLinks, 0);
}

TEST(ZRHelpPages, ShowTheOverviewInTheHelpWindow)
{
    ZRHelpManager& help = ZRHelpManager::helpManager();
    help.help();
    // The view is there only after help() has been called, and the lines below dereference it.
    ASSERT_TRUE(help.webView());
    ASSERT_TRUE(ZRWaitForPageLoad(help.webView()->page()));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
    EXPECT_EQ(help.webView()->title(), QStringLiteral("Welcome to Movra"));
    // The controls become ready some time after the page has loaded, so the event loop runs until
    // they are, for at most 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.quickAccessView() && help.indexButton()->isEnabled(); }, 10000));
    ZRSaveScreenshot(QStringLiteral("help-overview"), 1500);
}
