/*
 * Drives a browser window controller with small pages from a temporary folder and checks which
 * navigations it loads, hands to the desktop or drops, and how its window, find bar, menu and
 * script dialogs behave. Tests usually show a page, wait for it to load, and then act through page
 * scripts, simulated input or direct calls. Page work finishes asynchronously, so results are
 * mostly awaited in the event loop before they are compared. URL handlers, the alert runner and
 * the find text are shared by the whole process; the first two are put back after use.
 */
#include "foundation/gui/ZRAlertExtensions.h"
#include "kit/web/ZRBrowserWindowController.h"
#include "kit/web/ZRBrowserWindowSearchContainer.h"
#include "platform/gui/ZRFindPasteboard.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWebPageTesting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Records the URLs that would have gone to the desktop's applications.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    DesktopRecorder()
    {
        // Covers schemes that are expected to be dropped as well, such as ftp and file, so that a
        // wrong hand-over shows up in the list instead of starting an application.
        for (const char* scheme : {"http", "https", "mailto", "about", "file", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopRecorder() override
    {
        // Has to name the same schemes as the constructor; one left out would keep pointing at a
        // destroyed object.
        for (const char* scheme : {"http", "https", "mailto", "about", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Local pages: a folder of the window's own pages and one page outside it.
struct LocalPages {
    // Declared first because the two paths below are built from it while the members are
    // initialised in order. It also owns the folder for as long as the pages are in use.
    std::unique_ptr<QTemporaryDir> root = ZRTestEnvironment::makeTemporaryFolder();
    QString folder = root->path() + QStringLiteral("/pages");
    QString outside = root->path() + QStringLiteral("/outside");

    LocalPages()
    {
        write(folder + "/a.html", "<html><head><title>Page A</title></head><body>"
                                  "<p style='font-size:40px'><a id='web' href='https://example.com/x'>web link</a></p>"
                                  "<p>alpha words</p></body></html>");
        write(folder + "/b.html", "<html><head><title>Page B</title></head><body>beta</body></html>");
        // The endings differ on purpose: ".htm" counts as a page, while ".HTML" in capitals and
        // ".pdf" do not.
        write(folder + "/page.htm", "<body>htm</body>");
        write(folder + "/page.HTML", "<body>upper</body>");
        write(folder + "/doc.pdf", "%PDF-1.4");
        write(folder + "/sub/inner.html", "<body>inner</body>");
        write(outside + "/other.html", "<body>other</body>");
    }
    static void write(const QString& path, const QByteArray& contents)
    {
        // Creates missing parent folders first, which is what makes "sub/inner.html" and the
        // outside folder possible.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }
    QUrl url(const QString& relativePath) const { return QUrl::fromLocalFile(folder + QLatin1Char('/') + relativePath); }
};

bool waitForLoad(ZRBrowserWindowController& controller)
{
    return ZRWaitForPageLoad(controller.webView()->page());
}

// Returns the value of the script's last expression. Scripts run for their effect end in "1" so
// that they have a plain value to return.
QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    return ZREvaluateInPage(page, script);
}

// A browser window with suggestions, and a window larger than any screen.
class SuggestingController : public ZRBrowserWindowController {
public:
    QStringList chosen;
    // Derives both suggestions from the query, so "fi" gives "fi one" and "fi two" and a test can
    // tell which text was asked for.
    QStringList searchSuggestionsForQuery(const QString& query) override
    {
        return {query + QStringLiteral(" one"), query + QStringLiteral(" two")};
    }
    void selectSearchSuggestion(const QString& suggestion) override { chosen.append(suggestion); }
    // Together with the minimum below this is meant to exceed the available screen area, so that
    // both sizes have to be reduced.
    QSize windowDefaultContentSizeForScreen(QScreen*) const override { return {5000, 5000}; }
    QSize windowMinimumContentSize() const override { return {4000, 4000}; }
};

} // namespace

TEST(ZRBrowserWindowController, DecidesNavigationsByTheirKindFrameAndAddress)
{
    LocalPages pages;
    DesktopRecorder desktop;
    ZRBrowserWindowController controller;
    ASSERT_TRUE(controller.showHTMLContent(QString(), pages.url("a.html"), QStringLiteral("Browser")));
    ASSERT_TRUE(waitForLoad(controller));
    ZRWebPage* page = controller.webPage();
    ASSERT_TRUE(page);

    using Type = QWebEnginePage::NavigationType;
    // Link clicks come after a press of the user in the page's view, unless the
    // row says the page's script asked.
    struct Case {
        QUrl url;
        Type type;
        bool mainFrame;
        // The expected return value of the navigation request. When this and the next flag are
        // both false, the request is dropped silently.
        bool loads;
        bool handedOff;
        // Leaves out the key press that otherwise precedes a link click, so the request looks like
        // a click made by script.
        bool byScript = false;
    };
    const QUrl web(QStringLiteral("https://example.com/page"));
    // Local pages load only from the folder of the shown page or below it. The row with "/../../"
    // starts with that folder's path but resolves step by step from pages/a.html to pages, to the
    // root and then to outside/other.html, so a comparison of the unresolved text would let it
    // through.
    const Case cases[] = {
        {pages.url("page.htm"), Type::NavigationTypeLinkClicked, true, true, false},
        {pages.url("sub/inner.html"), Type::NavigationTypeLinkClicked, true, true, false},
        {pages.url("sub/inner.html"), Type::NavigationTypeOther, false, true, false},
        {pages.url("page.HTML"), Type::NavigationTypeLinkClicked, true, false, false},
        {pages.url("doc.pdf"), Type::NavigationTypeLinkClicked, true, false, false},
        {QUrl::fromLocalFile(pages.outside + "/other.html"), Type::NavigationTypeLinkClicked, true, false, false},
        {QUrl(pages.url("a.html").toString() + "/../../outside/other.html"), Type::NavigationTypeLinkClicked, true,
            false, false},
        {web, Type::NavigationTypeLinkClicked, true, false, true},
        {QUrl(QStringLiteral("mailto:someone@example.com")), Type::NavigationTypeLinkClicked, true, false, true},
        {QUrl(QStringLiteral("about:blank")), Type::NavigationTypeLinkClicked, true, false, true},
        {QUrl(QStringLiteral("ftp://example.com/file")), Type::NavigationTypeLinkClicked, true, false, false},
        // Requests the user did not click go nowhere.
        {web, Type::NavigationTypeRedirect, true, false, false},
        {web, Type::NavigationTypeOther, true, false, false},
        {web, Type::NavigationTypeFormSubmitted, true, false, false},
        {web, Type::NavigationTypeLinkClicked, false, false, false},
        {web, Type::NavigationTypeLinkClicked, true, false, false, true},
        {QUrl(QStringLiteral("mailto:someone@example.com")), Type::NavigationTypeOther, true, false, false},
        // The window's own loads and its history.
        {web, Type::NavigationTypeTyped, true, true, false},
        {pages.url("b.html"), Type::NavigationTypeBackForward, true, true, false},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the rows, so it is emptied to keep an earlier hand-over out of
        // this row's result.
        desktop.opened.clear();
        if (c.type == Type::NavigationTypeLinkClicked && !c.byScript) {
            // Shift counts as a press by the user but types nothing and follows no link. The row
            // by script comes right after a row with a press and must still be refused, so an
            // earlier press may not carry over to it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(controller.webView(), &press);
        }
        // Asks for the decision directly. No load is started by this call, so a.html remains the
        // page the rows are judged against.
        EXPECT_EQ(page->acceptNavigationRequest(c.url, c.type, c.mainFrame), c.loads) << c.url.toString().toStdString();
        EXPECT_EQ(desktop.opened, c.handedOff ? QList<QUrl>{c.url} : QList<QUrl>{}) << c.url.toString().toStdString();
    }
}

TEST(ZRBrowserWindowController, HandsOnlyTheUsersLinkClicksToTheDesktop)
{
    LocalPages pages;
    DesktopRecorder desktop;
    ZRBrowserWindowController controller;
    ASSERT_TRUE(controller.showHTMLContent(QString(), pages.url("a.html"), QStringLiteral("Browser")));
    ASSERT_TRUE(waitForLoad(controller));
    QWebEnginePage* page = controller.webView()->page();

    // A script that navigates by itself is dropped.
    evaluate(page, QStringLiteral("location.href = 'https://example.com/script'; 1"));
    // Something that must not happen cannot be awaited, so the test gives a late hand-over 300 ms
    // to show up.
    QTest::qWait(300);
    EXPECT_TRUE(desktop.opened.isEmpty());

    // A click on the link goes to the desktop; the page stays.
    const QVariantList box = evaluate(page, QStringLiteral("(function(){ var r = document.getElementById('web')"
                                                           ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                                           " r.top + r.height / 2]; })()"))
                                 .toList();
    ASSERT_EQ(box.size(), 2);
    const QPoint point(int(box[0].toDouble()), int(box[1].toDouble()));
    // Web engine views pass input to an inner widget, their focus proxy; a click sent to the view
    // itself would not reach the page.
    QWidget* target = controller.webView()->focusProxy();
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, point);
    // The click travels through the page's own process and back, so the hand-over arrives some
    // time after mouseClick returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.opened.isEmpty(); }, 10000));
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/x"))});
    EXPECT_EQ(controller.webView()->url(), pages.url("a.html"));
}

TEST(ZRBrowserWindowController, ReusesItsWindowAndMovesBackAndForward)
{
    LocalPages pages;
    ZRBrowserWindowController controller;
    ASSERT_TRUE(controller.showHTMLContent(QString(), pages.url("a.html"), QStringLiteral("Browser")));
    QMainWindow* window = controller.window();
    ASSERT_TRUE(waitForLoad(controller));
    // Button 0 goes back and button 1 forward. With a single page in the history there is nothing
    // to go back to.
    EXPECT_FALSE(controller.navigator()->findChildren<QToolButton*>().at(0)->isEnabled());
    ASSERT_TRUE(controller.showHTMLContent(QString(), pages.url("b.html"), QStringLiteral("Browser")));
    EXPECT_EQ(controller.window(), window);
    ASSERT_TRUE(waitForLoad(controller));
    // The title is reported separately from the end of the load, so it gets a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.webView()->title() == QStringLiteral("Page B"); }, 5000));
    const QList<QToolButton*> segments = controller.navigator()->findChildren<QToolButton*>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return segments.at(0)->isEnabled(); }, 5000));
    EXPECT_FALSE(segments.at(1)->isEnabled());
    // Segment 0 steps back from b.html to a.html, after which the forward button has a target and
    // becomes enabled.
    controller.navigate(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.webView()->url() == pages.url("a.html"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return segments.at(1)->isEnabled(); }, 5000));

    // HTML text shows in the same window too; closing ends the window and its views.
    ASSERT_TRUE(controller.showHTMLContent(QStringLiteral("<title>Text</title><body>text</body>"), pages.url("a.html"),
        QStringLiteral("Browser")));
    EXPECT_EQ(controller.window(), window);
    // Becomes null when the window is destroyed, which tells deletion apart from mere hiding.
    QPointer<QMainWindow> closed(window);
    window->close();
    // The controller lets go of window and view during close(), whereas the window object itself
    // may be deleted later from the event loop; that is why only the pointer check waits.
    EXPECT_EQ(controller.window(), nullptr);
    EXPECT_EQ(controller.webView(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000));
    ASSERT_TRUE(controller.showHTMLContent(QString(), pages.url("b.html"), QStringLiteral("Browser")));
    // Checks for a window rather than for a different address, because a new object may be placed
    // where the old one was.
    EXPECT_NE(controller.window(), nullptr);
    EXPECT_TRUE(controller.window()->isVisible());
    // With neither text nor an address there is nothing to show, and the call reports failure.
    EXPECT_FALSE(controller.populateWithHTMLContent(QString(), QUrl(), QStringLiteral("Browser")));
}

TEST(ZRBrowserWindowController, FitsItsWindowIntoTheScreen)
{
    SuggestingController controller;
    ASSERT_TRUE(controller.populateWithHTMLContent(QStringLiteral("<body>x</body>"), QUrl(), QStringLiteral("Big")));
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(controller.window()->width(), available.width());
    EXPECT_LE(controller.window()->height(), available.height());
    // The minimum is reduced as well: with 1920 by 1080 available, 4000 by 4000 becomes 1920 by
    // 1080. Otherwise the minimum would force the window beyond the screen.
    EXPECT_EQ(controller.window()->minimumSize(), available);
}

TEST(ZRBrowserWindowController, ShowsAFindBarAboveThePageWithSuggestions)
{
    SuggestingController controller;
    EXPECT_FALSE(controller.showSearchField(true)); // no page yet
    ASSERT_TRUE(controller.showHTMLContent(QStringLiteral("<body>find me</body>"), QUrl(), QStringLiteral("Find")));
    // Stored before the bar is shown, because the field takes over the shared find text when it
    // appears.
    ZRFindPasteboard::setString(QStringLiteral("earlier"));
    ASSERT_TRUE(controller.showSearchField(true));
    QLineEdit* field = controller.searchField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("earlier"));
    QVBoxLayout* layout = controller.contentLayout();
    // The bar takes place 0 of the layout and pushes the page to place 1; hiding it must restore
    // the page to place 0.
    EXPECT_TRUE(qobject_cast<ZRBrowserWindowSearchContainer*>(layout->itemAt(0)->widget()));
    EXPECT_EQ(layout->itemAt(1)->widget(), controller.webView());
    EXPECT_EQ(layout->itemAt(0)->widget()->height(), ZRBrowserWindowController::kSearchContainerHeight);
    // Showing again keeps the one bar.
    ASSERT_TRUE(controller.showSearchField(true));
    EXPECT_EQ(controller.contentView()->findChildren<ZRBrowserWindowSearchContainer*>().size(), 1);

    // Typing becomes the find text and asks for suggestions; choosing one leaves the
    // field's text alone.
    field->clear();
    QTest::keyClicks(field, QStringLiteral("fi"));
    EXPECT_EQ(ZRFindPasteboard::string(), QStringLiteral("fi"));
    EXPECT_EQ(controller.searchFieldEditor()->suggestions(), QStringList({"fi one", "fi two"}));
    // Picks a suggestion as a user would. It must arrive in selectSearchSuggestion, which this
    // controller overrides to record it, while the field keeps "fi".
    controller.searchFieldEditor()->insertCompletion(QStringLiteral("fi two"), true);
    EXPECT_EQ(controller.chosen, QStringList({"fi two"}));
    EXPECT_EQ(field->text(), QStringLiteral("fi"));

    // Escape in the field hides the bar and gives the page its place back.
    QTest::keyClick(field, Qt::Key_Escape);
    // The field is gone from the controller now, so the local pointer to it is not used again.
    EXPECT_EQ(controller.searchField(), nullptr);
    EXPECT_EQ(layout->itemAt(0)->widget(), controller.webView());
}

TEST(ZRBrowserWindowController, KeepsOnlyHarmlessContextMenuItemsAndPrint)
{
    ZRBrowserWindowController controller;
    ASSERT_TRUE(controller.populateWithHTMLContent(QStringLiteral("<body>x</body>"), QUrl(), QStringLiteral("Menu")));
    QWebEngineView* view = controller.webView();
    // An action that does not belong to the view stands for entries the filter does not know; it
    // has to be dropped.
    QAction other(QStringLiteral("Other"));
    const QList<QAction*> defaults = {view->pageAction(QWebEnginePage::OpenLinkInNewWindow),
        view->pageAction(QWebEnginePage::Copy), &other, view->pageAction(QWebEnginePage::DownloadLinkToDisk),
        view->pageAction(QWebEnginePage::CopyLinkToClipboard), view->pageAction(QWebEnginePage::InspectElement),
        view->pageAction(QWebEnginePage::Reload)};
    const QList<QAction*> items = controller.webViewContextMenuItemsForElement(defaults);
    // Of seven entries three remain, in their original order: copy, copy link and reload. A
    // separator and the print item make five.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.at(0), view->pageAction(QWebEnginePage::Copy));
    EXPECT_EQ(items.at(1), view->pageAction(QWebEnginePage::CopyLinkToClipboard));
    EXPECT_EQ(items.at(2), view->pageAction(QWebEnginePage::Reload));
    EXPECT_TRUE(items.at(3)->isSeparator());
    EXPECT_EQ(items.at(4)->text(), QStringLiteral("Print..."));
    // Nothing kept: only the print item.
    EXPECT_EQ(controller.webViewContextMenuItemsForElement({&other}).size(), 1);
}

TEST(ZRBrowserWindowController, ShowsScriptAlertsUnderTheWindowTitle)
{
    QStringList alerts;
    // The runner reads this by reference, so changing it later alters the answer to the next
    // dialog without installing a new runner.
    bool confirmAnswer = false;
    const ZRModalAlertRunner previous = setModalAlertRunner([&](QMessageBox& alert) -> QAbstractButton* {
        // Joins title and message, so "Scripts: hello" proves that the window title is the heading
        // and the script's text the detail.
        alerts.append(alert.text() + QStringLiteral(": ") + alert.informativeText());
        for (QAbstractButton* button : alert.buttons()) {
            if (button->text() == (confirmAnswer ? QStringLiteral("OK") : QStringLiteral("Cancel")))
                return button;
        }
        return nullptr;
    });
    ZRBrowserWindowController controller;
    ASSERT_TRUE(controller.showHTMLContent(QStringLiteral("<body>x</body>"), QUrl(), QStringLiteral("Scripts")));
    ASSERT_TRUE(waitForLoad(controller));
    QWebEnginePage* page = controller.webView()->page();
    // A script alert blocks until it is closed, so the runner has recorded the text by the time
    // the evaluation returns.
    evaluate(page, QStringLiteral("alert('hello'); 1"));
    EXPECT_EQ(evaluate(page, QStringLiteral("confirm('sure?')")).toBool(), false);
    confirmAnswer = true;
    // Pressing "OK" makes confirm() return true to the script; "Cancel" gave false above.
    EXPECT_EQ(evaluate(page, QStringLiteral("confirm('really?')")).toBool(), true);
    EXPECT_EQ(alerts, QStringList({"Scripts: hello", "Scripts: sure?", "Scripts: really?"}));
    // The runner refers to locals of this test, so the earlier one goes back in before they
    // disappear.
    setModalAlertRunner(previous);
}

#include "ZRBrowserWindowControllerTest.moc"
