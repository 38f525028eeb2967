// The application object's routing of window events, and the application's events
// after launch: reopening and quitting with active downloads and conversions.

#include "app/ZRAppTestFixture.h"

#include "app/ZRApplication.h"
#include "library/items/ZRLibraryContainer.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
// A view that records what reaches it.
class ZRRecordingView : public QWidget {
public:
    using QWidget::QWidget;
    // Event types in the order they arrive. The handlers below neither call the base class nor
    // ignore the event, so Qt treats it as accepted and does not pass it on to the parent window.
    QList<QEvent::Type> received;

protected:
    void mousePressEvent(QMouseEvent*) override { received.append(QEvent::MouseButtonPress); }
    void mouseReleaseEvent(QMouseEvent*) override { received.append(QEvent::MouseButtonRelease); }
    void mouseMoveEvent(QMouseEvent*) override { received.append(QEvent::MouseMove); }
    void keyPressEvent(QKeyEvent*) override { received.append(QEvent::KeyPress); }
    void keyReleaseEvent(QKeyEvent*) override { received.append(QEvent::KeyRelease); }
};

// Puts a focused recording view in a plain window and replaces the controller's handlers with
// recorders, so a test can send an event to the window and compare what the controller was asked
// with what the view got. The controller is shared by the tests of the program, so whatever is
// installed on it here has to be taken off again in TearDown.
class ZRApplicationEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        window.resize(200, 200);
        // The window owns the view as its Qt parent, and it is a fixture member, so both go away
        // with the test.
        view = new ZRRecordingView(&window);
        view->setGeometry(0, 0, 200, 200);
        view->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        // Qt hands a key event sent to the window to its focus widget, so without the focus the
        // view would record no keys.
        view->setFocus();
        // Lets the show and activation events be handled before a test sends its own.
        QCoreApplication::processEvents();
        controller->setPlaybackStandIns({
            [this](QInputEvent* event) {
                // Stores true for a request that carries an event and false for one made with a
                // null event.
                controlsRequests.append(event != nullptr);
                return controlsAnswer;
            },
            [this](QKeyEvent*, bool remote) {
                keyRequests.append(remote);
                return keyAnswer;
            },
        });
        // A null event is stored as 0, which tells a change without a key event apart from a real
        // modifier key.
        controller->setFlagsChangedStandIn([this](QKeyEvent* event) { flagsChanges.append(event ? event->key() : 0); });
    }
    void TearDown() override
    {
        controller->setPlaybackStandIns({});
        controller->setFlagsChangedStandIn({});
        // The remote interface is shared too. Left on screen, it would break a following test that
        // expects it hidden at the start.
        ZRRemoteInterfaceWindow::vanishAndClose();
        ZRApplication::setTerminationObserver({});
        controller->setLibraryAlertRunner({});
    }

    // Sent to the top-level window, as the window system's events arrive.
    void sendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The view fills the 200 x 200 window, so the point (50, 50) lies inside it and Qt picks
        // the view as the receiver. The window handle exists because SetUp has shown the window.
        QMouseEvent event(type, QPointF(50, 50), window.mapToGlobal(QPointF(50, 50)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }
    void sendKey(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }

    ZRMainController* controller = nullptr;
    QWidget window;
    ZRRecordingView* view = nullptr;
    QList<bool> controlsRequests; // with an event, or the second request without one
    bool controlsAnswer = false;
    QList<bool> keyRequests;
    bool keyAnswer = false;
    QList<int> flagsChanges;
};
} // namespace

// Runs a table of mouse events through the same window and view. With controlsAnswer true, a left
// press gives the requests { true, false }: the first carries the event, its answer leads to a
// second without one, and that second answer leads to no third.
TEST_F(ZRApplicationEventsTest, MouseActivityGoesToThePlaybackControlsAndDismissesTheRemoteInterface)
{
    const struct {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        // Whether the view has mouse tracking. Qt gives a widget without it no moves while no
        // button is down, and such a move must neither ask the controls nor dismiss the remote
        // interface.
        bool tracking;
        bool controlsAnswer;
        QList<bool> requests;
        bool dismissed;
    } cases[] = {
        { "left down", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, false, false, { true }, true },
        { "left down, controls shown", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, false, true,
            { true, false }, true },
        { "left up", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, false, false, { true }, false },
        { "dragged", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, false, false, { true }, false },
        { "moved over a tracking view", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, true, false, { true }, true },
        { "moved over a view that does not track", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, false, false, {},
            false },
        { "right down", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, false, true, {}, false },
    };
    for (const auto& c : cases) {
        // Shown again for each case, since an earlier case may have dismissed it.
        ZRRemoteInterfaceWindow::remoteInterfaceWindow()->showOnScreen(nullptr);
        view->setMouseTracking(c.tracking);
        view->received.clear();
        controlsRequests.clear();
        controlsAnswer = c.controlsAnswer;
        sendMouse(c.type, c.button, c.buttons);
        EXPECT_EQ(controlsRequests, c.requests) << c.name;
        EXPECT_EQ(!ZRRemoteInterfaceWindow::isVisible(), c.dismissed) << c.name;
        // Every event reaches its view as before (a move only a tracking view; a drag
        // only the view that took the press).
        if (c.type != QEvent::MouseMove || c.tracking) {
            // Compares the whole list, so an event delivered twice fails as well as one that is
            // lost.
            EXPECT_EQ(view->received, QList<QEvent::Type> { c.type }) << c.name;
        }
    }
}

// Sends three key presses and follows each to the remote interface, the view, or both. keyRequests
// is not cleared on the way, so it grows from empty to one entry and then to two.
TEST_F(ZRApplicationEventsTest, KeysGoToTheRemoteInterfaceOnlyWhileItShows)
{
    // Hidden: the key window gets the key; the remote interface is not asked.
    sendKey(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_TRUE(keyRequests.isEmpty());
    EXPECT_EQ(view->received, QList<QEvent::Type> { QEvent::KeyPress });
    // Shown and handled: the key goes no further.
    ZRRemoteInterfaceWindow::remoteInterfaceWindow()->showOnScreen(nullptr);
    // Drops the press from the hidden case, so that the list being empty below proves the handled
    // key was held back.
    view->received.clear();
    keyAnswer = true;
    sendKey(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(keyRequests, QList<bool> { true });
    EXPECT_TRUE(view->received.isEmpty());
    // Shown but not handled: the key window gets it.
    keyAnswer = false;
    sendKey(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(keyRequests, (QList<bool> { true, true }));
    // The list was last cleared before the handled key, so its single press is that of Key_Down.
    EXPECT_EQ(view->received, QList<QEvent::Type> { QEvent::KeyPress });
}

TEST_F(ZRApplicationEventsTest, ModifierChangesGoToTheControllerAndToTheKeyWindow)
{
    ZRRemoteInterfaceWindow::remoteInterfaceWindow()->showOnScreen(nullptr);
    keyAnswer = true; // the remote interface would take every other key
    sendKey(QEvent::KeyPress, Qt::Key_Alt);
    sendKey(QEvent::KeyRelease, Qt::Key_Alt);
    // Press and release each count as a change, hence the same key twice.
    EXPECT_EQ(flagsChanges, (QList<int> { Qt::Key_Alt, Qt::Key_Alt }));
    EXPECT_TRUE(keyRequests.isEmpty());
    EXPECT_EQ(view->received, (QList<QEvent::Type> { QEvent::KeyPress, QEvent::KeyRelease }));
    // The main window becoming key counts as a change too.
    controller->windowDidBecomeKey(controller->mainWindow());
    EXPECT_EQ(flagsChanges.last(), 0);
}

namespace {
// Gives the shared controller a small library with an empty Movies section and an empty Temporary
// storage, and replaces its alert with a recorder that returns a preset answer. Tests add movies,
// ask to quit, and then check the questions put and the number of terminations, while the test
// program itself runs on.
class ZRQuitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Several tests leave defaults behind, such as the downloads container or the playlist
        // choices, and these would change which questions the next test sees.
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ZRApplication::setTerminationObserver([this](QObject*) { ++terminations; });
        // The returned answer is the index of the pressed button: with { "Quit", "Cancel" }, 0
        // quits and 1 cancels. Titles and texts pile up over a test, while buttonTitles holds
        // those of the latest alert.
        controller->setLibraryAlertRunner([this](const QString& title, const QString& text, const QStringList& buttons) {
            alerts.append(title);
            texts.append(text);
            buttonTitles = buttons;
            return answer;
        });
        movies = makeGroup(QStringLiteral("Movies"), ZRArray::create());
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        temporary = makeStorage(QStringLiteral("Temporary"), ZRArray::create());
        // The tests add movies through the kept movies and temporary dictionaries after this call,
        // and rely on the library seeing those additions.
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }), temporary });
    }
    void TearDown() override
    {
        ZRApplication::setTerminationObserver({});
        controller->setLibraryAlertRunner({});
        // Empties the library and refreshes it, so that the shared controller does not carry
        // movies from this test's temporary folder into the next test.
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    // Downloading movies in the Movies section; the refresh gives them proxies in
    // the Downloads storage.
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> addDownloads(int count)
    {
        QList<std::shared_ptr<ZRMovieRepresentationOriginal>> added;
        for (int number = 1; number <= count; ++number) {
            // Pads the number to two digits, so 1 gives "Download 01" and 11 gives "Download 11".
            // Each name also yields its own file and unique ID.
            auto movie = makeMovie(folder->path(), QStringLiteral("Download %1").arg(number, 2, 10, QLatin1Char('0')));
            // Set before the refresh below, which has to find the movie already marked as a
            // download.
            movie->setDownloadingMovieBeforePlaying(true);
            ZRLibraryContainer(movies).rawChildren().addObject(movie);
            added.append(movie);
        }
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        return added;
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    ZRDictionary movies, temporary;
    int terminations = 0;
    QStringList alerts, texts, buttonTitles;
    int answer = 0;
};
} // namespace

TEST_F(ZRQuitTest, NothingActiveQuitsWithoutAQuestion)
{
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_TRUE(controller->quitGracefully(true));
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(alerts.isEmpty());
    // The Quit command asks the same way.
    controller->quit(nullptr);
    // The count runs on from the first quit, so 2 means one more termination.
    EXPECT_EQ(terminations, 2);
}

TEST_F(ZRQuitTest, ActiveDownloadsAskAndSayWhetherTheyResume)
{
    // Eleven is enough to overflow the list of names in the question, which shows nine.
    const auto downloads = addDownloads(11);
    // Cancelled: nothing ends, the downloads go on.
    answer = 1;
    EXPECT_FALSE(controller->quitGracefully(true));
    EXPECT_EQ(terminations, 0);
    // Stops the test here if no alert came, because texts.first() below needs one.
    ASSERT_EQ(alerts, QStringList { "Wait! You seem to have forgotten something on the stove..." });
    EXPECT_EQ(buttonTitles, (QStringList { "Quit", "Cancel" }));
    EXPECT_TRUE(downloads.first()->isDownloading());
    // The downloads container is the Movies section: they resume. Eleven names give
    // nine lines and a count of the rest.
    QStringList lines = texts.first().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("The following downloads are still active and will resume")));
    EXPECT_EQ(lines.at(2), "\u2022 Download 01");
    EXPECT_EQ(lines.at(10), "\u2022 Download 09");
    EXPECT_EQ(lines.at(11), "\u2022 (2 more)");
    EXPECT_EQ(lines.last(), "Do you really want to quit now?");

    // With the downloads going into the Temporary storage, which is forgotten at
    // quit, they are discarded; "Quit" cancels them and ends the application.
    appDefaults().setObject(ZRLibraryContainer(temporary).uniqueLibraryID(), QStringLiteral("Downloads Container"));
    answer = 0;
    EXPECT_TRUE(controller->quitGracefully(true));
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("The following downloads are still active and will be discarded:")));
    for (const auto& movie : downloads) {
        // Looks for the very same movie object rather than an equal one; -1 means it has left the
        // queue.
        EXPECT_EQ(ZRMovieRepresentationPrototype::downloadQueue().indexOfObjectIdenticalTo(ZRValue(movie)), -1);
        // A discarded download must leave no data from which it could be resumed.
        EXPECT_FALSE(movie->userSettings().containsKey(QStringLiteral("Resume Data")));
    }
}

TEST_F(ZRQuitTest, ActiveConversionsAreDiscardedOnQuit)
{
    auto movie = makeMovie(folder->path(), QStringLiteral("Converting"));
    // The test cannot go on without a running conversion, so a refused one stops it here.
    // isConverting is checked again after the refresh, before quitting.
    ASSERT_TRUE(movie->setConversion(ZRDictionary { { "Export Path", folder->filePath(QStringLiteral("out.mp4")) } }));
    ZRLibraryContainer(movies).rawChildren().addObject(movie);
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    ASSERT_TRUE(movie->isConverting());
    answer = 0;
    EXPECT_TRUE(controller->quitGracefully(true));
    ASSERT_EQ(texts.size(), 1);
    // Compares the full text: with no downloads in the library, the question speaks of conversions
    // alone.
    EXPECT_EQ(texts.first(),
        "The following conversions are still active and will be discarded:\n\n\u2022 Converting\n\nDo you really "
        "want to quit now?");
    EXPECT_FALSE(movie->isConverting());
    EXPECT_EQ(terminations, 1);
}

TEST_F(ZRQuitTest, TheTemporaryStorageQuestionIsAskedOnce)
{
    ZRLibraryContainer(temporary).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("Clip")));
    answer = 0; // "Retain movies"
    // The null sender stands for a quit the user asked for, unlike the application object passed
    // in the next test.
    controller->applicationShouldTerminate(nullptr);
    EXPECT_EQ(alerts, QStringList { "Clear Temporary Storage?" });
    EXPECT_EQ(buttonTitles, (QStringList { "Retain movies", "Clear Temporary Storage" }));
    // Answer 0 is "Retain movies", which is stored as this default and leaves the clip in place.
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit")));
    EXPECT_EQ(ZRLibraryContainer(temporary).rawChildren().count(), 1);
    // Asked before, and the playlist is to be forgotten again: cleared without a word.
    appDefaults().setBool(false, QStringLiteral("Do Not Forget Playlist On Quit"));
    controller->applicationShouldTerminate(nullptr);
    // Still the one alert from the first call, so the clearing happened without a second question.
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(ZRLibraryContainer(temporary).rawChildren().isEmpty());
}

TEST_F(ZRQuitTest, AnEndNobodyAskedForAsksNothing)
{
    // A termination signal or the end of the session: nobody may answer.
    ZRLibraryContainer(temporary).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("Clip")));
    // The application object as sender marks an end that did not come from the user.
    controller->applicationShouldTerminate(QCoreApplication::instance());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(ZRLibraryContainer(temporary).rawChildren().count(), 1);
    // The question was not put, so it must not be recorded as answered either; the clip stays for
    // the same reason.
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)")));
    // Once asked before, the playlist is forgotten as the user chose.
    appDefaults().setBool(true, QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)"));
    // The reset in SetUp left "Do Not Forget Playlist On Quit" unset, which reads as false, so
    // with the choice confirmed the storage is cleared.
    controller->applicationShouldTerminate(QCoreApplication::instance());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(ZRLibraryContainer(temporary).rawChildren().isEmpty());
}

TEST_F(ZRQuitTest, ReopeningShowsTheMainWindowUnlessAskedNotTo)
{
    ZRMainWindow* window = controller->mainWindow();
    // The window is shared and may still be visible from an earlier test, which would make the
    // checks below meaningless.
    window->hide();
    appDefaults().setBool(true, QStringLiteral("Do Not Show Window On Startup"));
    EXPECT_FALSE(controller->applicationShouldHandleReopen(false));
    EXPECT_FALSE(window->isVisible()); // no movie is current
    appDefaults().setBool(false, QStringLiteral("Do Not Show Window On Startup"));
    appDefaults().setBool(true, QStringLiteral("Show Remote Control Interface On Startup"));
    EXPECT_FALSE(controller->applicationShouldHandleReopen(false));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ZRRemoteInterfaceWindow::isVisible());
    ZRRemoteInterfaceWindow::vanishAndClose();
    // Deactivating stops the remote listening and closes the remote interface.
    controller->createRemoteControl();
    controller->applicationDidBecomeActive();
    EXPECT_TRUE(controller->isListeningToRemoteControl());
    ZRRemoteInterfaceWindow::remoteInterfaceWindow()->showOnScreen(nullptr);
    controller->applicationDidResignActive();
    EXPECT_FALSE(controller->isListeningToRemoteControl());
    EXPECT_FALSE(ZRRemoteInterfaceWindow::isVisible());
    appDefaults().setBool(true, QStringLiteral("Do Not Listen To Remote Control"));
    controller->applicationDidBecomeActive();
    // Resigning had already stopped the listening, so this shows that becoming active did not
    // start it again.
    EXPECT_FALSE(controller->isListeningToRemoteControl());
}
