#include "foundation/gui/ZRAlertExtensions.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/help/ZRHelpManagerQuickAccessView.h"
#include "platform/gui/ZRUserInterfaceItemSearch.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWebPageTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Returns nothing because ASSERT_TRUE leaves the function with a bare return. The folders above
// the file are created first, since opening a file for writing does not create them.
void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QString helpFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Movra/Help");
}

// The user's help folder, which the help manager prefers to the application's.
void writeHelpPages()
{
    // The marks in the comments drive the tests below: index[1] to index[3] order the pages in the
    // index menu, and quickaccess[Tips] asks for a strip with the category Tips. The anchor name
    // "[Tips]First_Tip" carries its category in brackets, and its underscore becomes a space in
    // the menu, giving "First Tip".
    writeFile(helpFolder() + "/Getting Started.html",
        "<html><head><title>Getting Started</title><!--com.orbitfold.help.index[1]-->"
        "<!--com.orbitfold.help.quickaccess[Tips]--></head><body><h1>Welcome</h1>"
        "<p>Drag the icons.</p><a name=\"[Tips]First_Tip\">tip</a></body></html>");
    // Has no quick access mark, so opening it must remove the strip. The link is set in large type
    // to give the real click a broad target, and the "intro" anchor is listed as "Intro".
    writeFile(helpFolder() + "/overview.html",
        "<html><head><title>Overview</title><!--com.orbitfold.help.index[2]--></head><body>"
        "<p style='font-size:40px'><a id='on' href='x-orbitfold-help://default/Coalesce%20User%20Notifications#Yes'>"
        "coalesce</a></p><p>Overview text<a name=\"intro\">intro</a></p></body></html>");
    // Follows a help link from a script while it loads, with no user involved.
    writeFile(helpFolder() + "/scripted.html",
        "<html><head><title>Scripted</title><!--com.orbitfold.help.index[3]--></head><body>scripted page"
        "<script>location.href = 'x-orbitfold-help://default/Large%20Font#Yes';</script></body></html>");
}

// Answers every alert with the button of the given title (or none) and keeps
// what it showed.
struct AlertAnswerer {
    QStringList shown;
    // Looked up when an alert appears, so a test can change it between two links.
    QString answer = QStringLiteral("OK");
    ZRModalAlertRunner previous;
    AlertAnswerer()
    {
        // The runner captures this object by address, so it must stay where it is while installed.
        // The destructor puts the earlier runner back before the object goes.
        previous = setModalAlertRunner([this](QMessageBox& alert) -> QAbstractButton* {
            shown.append(alert.text() + QStringLiteral(" | ") + alert.informativeText());
            for (QAbstractButton* button : alert.buttons()) {
                if (button->text() == answer)
                    return button;
            }
            // No button has the wanted title, so the alert counts as answered with none.
            return nullptr;
        });
    }
    ~AlertAnswerer() { setModalAlertRunner(previous); }
};

class ZRHelpManagerTest : public ::testing::Test {
protected:
    // The order matters: the pages have to be in place before the first call creates the manager,
    // which then finds the user's help folder.
    static void SetUpTestSuite()
    {
        writeHelpPages();
        ZRHelpManager::helpManager();
    }
    // Links store persistent values in defaults shared by the tests. Clearing these keys first
    // lets a test expect "(No Value)" as the old value, or take a stored value as proof that its
    // own link acted.
    void SetUp() override
    {
        ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        for (const char* key : {"Coalesce User Notifications", "Window Vanish Interval", "Large Font",
                 "Pre-Startup Scripts"})
            defaults.removeObjectForKey(QString::fromLatin1(key));
    }

    // The same manager in each test; only this reference is new.
    ZRHelpManager& help = ZRHelpManager::helpManager();

    bool open(const QString& relativePathWithFragment)
    {
        // A refused page starts no load, so waiting for one would only run into the time limit.
        if (!help.openPageAtRelativePathWithFragment(relativePathWithFragment))
            return false;
        return ZRWaitForPageLoad(help.webView()->page());
    }

    // A press of the user in the help page, as a click would make.
    void pressInPage()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(help.webView(), &press);
    }

    // Puts a request through the help window's policy as the engine would, then
    // lets queued work (the link's alerts) run.
    bool navigate(const QString& url, QWebEnginePage::NavigationType type, bool mainFrame = true)
    {
        // A clicked link only counts together with input from the user, so the press comes first.
        // Other kinds of request get none, just as a script or redirect would arrive without one.
        if (type == QWebEnginePage::NavigationTypeLinkClicked)
            pressInPage();
        const bool loads = help.webPage()->acceptNavigationRequest(QUrl(url), type, mainFrame);
        QCoreApplication::processEvents();
        return loads;
    }
};

// The path holds the key with %20 for its spaces, and the fragment holds the value: "Coalesce User
// Notifications" becomes true.
const QString kCoalesceLink = QStringLiteral("x-orbitfold-help://default/Coalesce%20User%20Notifications#Yes");

} // namespace

TEST_F(ZRHelpManagerTest, OpensPagesOfTheInstalledHelpFolderByRelativePath)
{
    // Compared in canonical form because the temporary home may be reached through a symbolic
    // link.
    EXPECT_EQ(help.pageIndex().helpFolder(), QFileInfo(helpFolder()).canonicalFilePath());
    ASSERT_TRUE(open(QStringLiteral("Getting%20Started.html")));
    // The current path keeps its percent encoding and leaves out the fragment, as the next page
    // shows too: "overview.html#intro" is reported as "overview.html".
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("Getting%20Started.html"));
    EXPECT_EQ(help.window()->windowTitle(), QStringLiteral("Movra Help"));
    // The help window is 800 x 800 points, fitted into the screen.
    EXPECT_LE(help.window()->height(), QGuiApplication::primaryScreen()->availableGeometry().height());

    ASSERT_TRUE(open(QStringLiteral("overview.html#intro")));
    EXPECT_EQ(help.webView()->url().fragment(), QStringLiteral("intro"));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
    // A bare "#" counts as no fragment, so none may appear in the address.
    ASSERT_TRUE(open(QStringLiteral("Getting%20Started.html#")));
    EXPECT_FALSE(help.webView()->url().hasFragment());

    EXPECT_FALSE(help.openPageAtRelativePathWithFragment(QStringLiteral("missing.html")));
    EXPECT_FALSE(help.openPageAtRelativePathWithFragment(QString()));
    // Opened after the two refusals above, so it must hold exactly the one line about the named
    // page.
    ZRLogCapture log;
    EXPECT_FALSE(help.openPage(QStringLiteral("missing"), QString(), true));
    EXPECT_EQ(log.lines, QStringList({"cannot open help page: missing"}));
    // By name, forced: the page "overview.html".
    ASSERT_TRUE(help.openPage(QStringLiteral("overview"), QString(), true));
    ASSERT_TRUE(ZRWaitForPageLoad(help.webView()->page()));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
}

TEST_F(ZRHelpManagerTest, FillsTheIndexMenuAndTheQuickAccessStrip)
{
    ASSERT_TRUE(open(QStringLiteral("Getting%20Started.html")));
    ASSERT_TRUE(help.indexButton());
    // The button is enabled only when the index is ready, which happens some time after the page
    // has loaded; reading the menu earlier could find it unfilled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.indexButton()->isEnabled(); }, 10000));
    QStringList titles;
    for (QAction* item : help.indexButton()->menu()->actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    // Pages come in the order of their index marks, each followed by its anchors with a bullet.
    // "Scripted" has no anchors and stands alone.
    EXPECT_EQ(titles, QStringList({"Getting Started", "• First Tip", "Overview", "• Intro", "Scripted"}));
    // Called by hand because the menu is never popped up here. It ticks the page now shown, which
    // is the first item.
    help.menuNeedsUpdate(help.indexButton()->menu());
    EXPECT_TRUE(help.indexButton()->menu()->actions().first()->isChecked());

    // The page asks for the "Tips" strip, which sits above the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.quickAccessView() != nullptr; }, 10000));
    EXPECT_EQ(help.contentLayout()->itemAt(0)->widget(), help.quickAccessView());
    const QList<QToolButton*> buttons = help.quickAccessView()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->menu()->actions().first()->text(), QStringLiteral("First Tip"));
    ZRSaveScreenshot(QStringLiteral("help-viewer"), 800);

    // A page without categories takes the strip away.
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    // The strip goes only after the new page has been looked at, so its removal is waited for as
    // well. The web view then moves up to the first place in the layout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.quickAccessView() == nullptr; }, 10000));
    EXPECT_EQ(help.contentLayout()->itemAt(0)->widget(), help.webView());
}

TEST_F(ZRHelpManagerTest, HelpLinksSetListedDefaultsAndTellWhatChanged)
{
    // Has to be installed before a link is followed, as a modal alert would otherwise wait for a
    // person to answer it.
    AlertAnswerer alerts;
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();

    // False means that the page does not load the address; the link is carried out instead, as the
    // stored value shows.
    EXPECT_FALSE(navigate(kCoalesceLink, QWebEnginePage::NavigationTypeLinkClicked));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Coalesce User Notifications")));
    // The same link again changes nothing.
    EXPECT_FALSE(navigate(kCoalesceLink, QWebEnginePage::NavigationTypeLinkClicked));
    // The prefix may be written with a capital, and 7 is stored as a number, not as text.
    EXPECT_FALSE(navigate(QStringLiteral("x-orbitfold-help://default/Window%20Vanish%20Interval#Integer:7"),
        QWebEnginePage::NavigationTypeLinkClicked));
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("Window Vanish Interval")), ZRValue(7));
    EXPECT_EQ(alerts.shown,
        QStringList({"User default updated | Coalesce User Notifications is now set to Yes.",
            "That didn't do anything | Coalesce User Notifications was already set to Yes.",
            "User default updated | Window Vanish Interval is now set to 7."}));

    // Reverting a key that had no value removes it again.
    alerts.shown.clear();
    // The button's title names the old value. The fixture removed Large Font, so the old value is
    // none and reverting must delete the key, not store false. Reverting shows no second alert.
    alerts.answer = QStringLiteral("Revert to (No Value)");
    navigate(QStringLiteral("x-orbitfold-help://default/Large%20Font#true"), QWebEnginePage::NavigationTypeLinkClicked);
    EXPECT_EQ(alerts.shown, QStringList({"User default updated | Large Font is now set to Yes."}));
    EXPECT_FALSE(defaults.hasPersistentValueForKey(QStringLiteral("Large Font")));

    // A key off the list, or of the wrong kind, does nothing at all.
    alerts.shown.clear();
    // The first link names a key that is not listed; the second offers the number 3 to a key that
    // takes yes or no. Neither shows an alert or stores anything.
    navigate(QStringLiteral("x-orbitfold-help://default/Pre-Startup%20Scripts#/tmp/run.sh"),
        QWebEnginePage::NavigationTypeLinkClicked);
    navigate(QStringLiteral("x-orbitfold-help://default/Large%20Font#integer:3"),
        QWebEnginePage::NavigationTypeLinkClicked);
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(defaults.hasPersistentValueForKey(QStringLiteral("Pre-Startup Scripts")));
    EXPECT_FALSE(defaults.hasPersistentValueForKey(QStringLiteral("Large Font")));
    // The page never moves for a help link.
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
}

TEST_F(ZRHelpManagerTest, HelpLinksActOnlyOnTheUsersClicksInHelpPages)
{
    AlertAnswerer alerts;
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    const QString link = QStringLiteral("x-orbitfold-help://default/Large%20Font#Yes");
    // Scripts, frames and redirects.
    EXPECT_FALSE(navigate(link, QWebEnginePage::NavigationTypeOther));
    EXPECT_FALSE(navigate(link, QWebEnginePage::NavigationTypeRedirect));
    EXPECT_FALSE(navigate(link, QWebEnginePage::NavigationTypeLinkClicked, false));
    // Goes straight to the page without the press that navigate() would send, so a link reported
    // as clicked is still not enough without the user's input.
    EXPECT_FALSE(help.webPage()->acceptNavigationRequest(QUrl(link), QWebEnginePage::NavigationTypeLinkClicked, true));
    QCoreApplication::processEvents();
    // A link in a page from elsewhere.
    ZRWebNavigationAction elsewhere;
    // The request is built by hand because the source page has to be chosen: first a local file
    // outside the help folder, then a web page. Both claim to be clicks, and only their origin
    // rules them out.
    elsewhere.url = QUrl(link);
    elsewhere.kind = ZRWebNavigationAction::Kind::LinkClicked;
    elsewhere.sourceURL = QUrl::fromLocalFile(ZRTestEnvironment::homePath() + QStringLiteral("/other.html"));
    EXPECT_FALSE(help.decidePolicyForNavigationAction(help.webPage(), elsewhere));
    elsewhere.sourceURL = QUrl(QStringLiteral("https://example.com/help.html"));
    EXPECT_FALSE(help.decidePolicyForNavigationAction(help.webPage(), elsewhere));
    // Alerts are queued, so they get their chance to appear before the list is checked for being
    // empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(ZRUserDefaults::standardUserDefaults().hasPersistentValueForKey(QStringLiteral("Large Font")));

    // A page whose script follows a help link as it loads changes nothing either.
    ASSERT_TRUE(open(QStringLiteral("scripted.html")));
    // Nothing signals that an alert will not come, so this gives the script a fixed time in which
    // to cause one.
    QTest::qWait(300);
    EXPECT_TRUE(alerts.shown.isEmpty());

    // A real click on the link of a help page does.
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    QWebEnginePage* page = help.webView()->page();
    // Returns the middle of the link within the visible page. A link starting at 8 and 200 wide
    // gives 108 across.
    const QVariantList box = ZREvaluateInPage(page, QStringLiteral("(function(){ var r = document.getElementById('on')"
                                                                   ".getBoundingClientRect(); return [r.left + r.width"
                                                                   " / 2, r.top + r.height / 2]; })()"))
                                 .toList();
    ASSERT_EQ(box.size(), 2);
    // Mouse input is handled by the widget the web view names as its focus proxy, so a click sent
    // to the view itself would not reach the page.
    QTest::mouseClick(help.webView()->focusProxy(), Qt::LeftButton, {},
        QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.shown.size() == 1; }, 10000));
    EXPECT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Coalesce User Notifications")));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
}

TEST_F(ZRHelpManagerTest, ClosingOnlyHidesTheWindowThatHelpBringsBack)
{
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    QMainWindow* window = help.window();
    // Closing must hide the window and not delete it: the manager keeps handing out the same
    // pointer, and the page is still there when help() shows it again.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(help.window(), window);
    help.help();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(help.window(), window);
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("overview.html"));
}

TEST_F(ZRHelpManagerTest, SuggestsOtherPagesAndOpensTheChosenOneWithItsWords)
{
    ASSERT_TRUE(open(QStringLiteral("overview.html")));
    // The page shown matches: no suggestions, Return searches the page itself.
    EXPECT_TRUE(help.searchSuggestionsForQuery(QStringLiteral("intro")).isEmpty());
    // The word occurs only in "Getting Started", which is not the page shown, so that page is
    // suggested.
    EXPECT_EQ(help.searchSuggestionsForQuery(QStringLiteral("drag")), QStringList({"Getting Started"}));

    ASSERT_TRUE(help.showSearchField(true));
    // The query is split at the space and put in lower case, which turns "drag ICONS" into "drag"
    // and "icons".
    help.searchField()->setText(QStringLiteral("drag ICONS"));
    help.selectSearchSuggestion(QStringLiteral("Getting Started"));
    // Checked before the wait, because the words are held only until the page has loaded and are
    // then used up.
    EXPECT_EQ(help.highlightWords(), QStringList({"drag", "icons"}));
    ASSERT_TRUE(ZRWaitForPageLoad(help.webView()->page()));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("Getting%20Started.html"));
    // The words were looked for once the page had loaded.
    EXPECT_TRUE(help.highlightWords().isEmpty());
    // The window is shared, so the field is put away for the tests that follow.
    help.hideSearchField();
}

TEST_F(ZRHelpManagerTest, AnswersTheHelpMenusSearch)
{
    // The manager is registered as a search handler, which is how a menu that knows nothing of it
    // can show its pages.
    ASSERT_TRUE(ZRUserInterfaceItemSearch::handlers().contains(&help));
    QMenu helpMenu;
    helpMenu.addAction(QStringLiteral("Movra Help"));
    ZRUserInterfaceItemSearch::installSearchField(&helpMenu);
    auto* field = helpMenu.findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("welcome"));
    QStringList titles;
    for (QAction* item : helpMenu.actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    // The field, the result, a separator, the menu's own item.
    EXPECT_EQ(titles, QStringList({"", "Getting Started", "-", "Movra Help"}));
    // Position 1 is the result, right below the search field at position 0. Triggering it opens
    // the page in the help window.
    helpMenu.actions().at(1)->trigger();
    ASSERT_TRUE(ZRWaitForPageLoad(help.webView()->page()));
    EXPECT_EQ(help.currentRelativePath(), QStringLiteral("Getting%20Started.html"));

    // With no result the place of the first one is taken by a "No Matches" item.
    field->setText(QStringLiteral("nothing-like-it"));
    EXPECT_EQ(helpMenu.actions().at(1)->text(), QStringLiteral("No Matches"));
    field->clear();
    // An emptied field takes away results and separator together, leaving the field and the menu's
    // own item.
    EXPECT_EQ(helpMenu.actions().size(), 2);
}
