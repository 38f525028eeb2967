// Choosing, playing and continuing through the controller with real clips, the
// next movie per "Continue: Mode", Last Watched, and the player's rules (resume,
// slideshow, winding, magnification steps).

#include "app/ZRAppTestFixture.h"

#include "app/ZRMainWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/player/ZRMoviePlayer.h"
#include "playback/ZRClickCounter.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "support/ZRLogCapture.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

// Makes a time of whole seconds. timeValue counts units of 1/scale second, so secondsAt(2) is
// 1200/600.
ZRMovieTime secondsAt(qint64 seconds, qint32 scale = 600) { return ZRMovieTime { seconds * scale, scale, 0 }; }

TEST(ZRClickCounter, RunsOfPressesAtOnePlaceWithOneButtonCountUp)
{
    QStyleHints* hints = QGuiApplication::styleHints();
    // The interval is fixed at 600 ms so that the 700 ms wait further down exceeds it on every
    // desktop. The hint belongs to the whole application, hence it is put back at the end.
    const int previousInterval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(600);
    // Positions are built from the drag distance: half of it aside still belongs to the run, one
    // pixel more than it starts a new one, whatever the platform's setting.
    const int near = hints->startDragDistance();
    const struct {
        const char* label;
        QPoint position;
        Qt::MouseButton button;
        int waitMilliseconds;
        int expected;
    } presses[] = {
        { "first", { 100, 100 }, Qt::LeftButton, 0, 1 },
        { "double", { 100, 100 }, Qt::LeftButton, 0, 2 },
        { "triple, a little aside", { 100 + near / 2, 100 }, Qt::LeftButton, 0, 3 },
        { "other button", { 100, 100 }, Qt::RightButton, 0, 1 },
        { "back to left", { 100, 100 }, Qt::LeftButton, 0, 1 },
        { "moved away", { 100 + near + 1, 100 }, Qt::LeftButton, 0, 1 },
        { "in place again", { 100 + near + 1, 100 }, Qt::LeftButton, 0, 2 },
        { "after the interval", { 100 + near + 1, 100 }, Qt::LeftButton, 700, 1 },
    };
    // One counter takes all presses in order, so an expected count depends on the rows before it:
    // the right press breaks the left run, and the next left press starts at 1 again.
    ZRClickCounter counter;
    for (const auto& press : presses) {
        if (press.waitMilliseconds)
            QTest::qWait(press.waitMilliseconds);
        EXPECT_EQ(counter.countPress(press.position, press.button), press.expected) << press.label;
        // The count stays readable after the press, until the next one.
        EXPECT_EQ(counter.clickCount(), press.expected) << press.label;
    }
    hints->setMouseDoubleClickInterval(previousInterval);
}

TEST(ZRPlayerRules, ResumeOnlyBetweenTwoSecondsAndFiveBeforeTheEnd)
{
    // An expected -1 means no resuming. With a duration of 600 s, times from 2 s to below 595 s
    // are kept and cut to whole seconds, so 2999/1000 gives 2. A time scale of 0 gives -1 too, as
    // there is nothing to divide by.
    const struct {
        ZRMovieTime time;
        double duration;
        qint64 expected;
    } cases[] = {
        { secondsAt(1), 600, -1 }, // too close to the start
        { secondsAt(2), 600, 2 },
        { ZRMovieTime { 2999, 1000, 0 }, 600, 2 }, // whole seconds
        { secondsAt(594), 600, 594 },
        { secondsAt(595), 600, -1 }, // within 5 s of the end
        { ZRMovieTime { 100, 0, 0 }, 600, -1 }, // no time scale
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRMainController::resumeSecondsForTime(c.time, c.duration), c.expected)
            << c.time.timeValue << "/" << c.time.timeScale;
}

TEST(ZRPlayerRules, SlideshowIntervalStepsAndMagnifications)
{
    // Needed before the first check, since 1.5 is the answer while no interval is stored.
    ZRTestEnvironment::resetUserDefaults();
    EXPECT_DOUBLE_EQ(ZRMainController::slideshowInterval(), 1.5);
    // A stored interval that is too short is raised to 0.1; 3.0 passes unchanged.
    for (const auto& [stored, expected] : { std::pair { 0.05, 0.1 }, { 3.0, 3.0 } }) {
        appDefaults().setDouble(stored, QStringLiteral("Slideshow Interval"));
        EXPECT_DOUBLE_EQ(ZRMainController::slideshowInterval(), expected) << stored;
    }
    // A step of 0 would not move at all, so 10 is used in its place.
    for (const auto& [step, expected] : { std::pair { 0, 10 }, { 30, 30 } }) {
        appDefaults().setInteger(step, QStringLiteral("Step Interval"));
        EXPECT_EQ(ZRMainController::stepInterval(), expected) << step;
    }
    // Half steps up and down; a magnification between steps goes to the next one.
    const struct {
        // Up goes to the next multiple of 0.5 above, down to the next one below, so 0.7 gives 1.0
        // and 0.5. Going down ends at 0.5, hence the picture cannot shrink to nothing.
        double magnification, up, down;
    } scales[] = { { 1.0, 1.5, 0.5 }, { 1.2, 1.5, 1.0 }, { 0.5, 1.0, 0.5 }, { 2.0, 2.5, 1.5 }, { 0.7, 1.0, 0.5 } };
    for (const auto& c : scales) {
        EXPECT_DOUBLE_EQ(ZRMainController::increasedMagnification(c.magnification), c.up) << c.magnification;
        EXPECT_DOUBLE_EQ(ZRMainController::decreasedMagnification(c.magnification), c.down) << c.magnification;
    }
}

TEST(ZRPlayerRules, WindingAcceleratesAndIsCappedByHalfTheTimeLeftInItsDirection)
{
    // A step that goes on in the same direction grows by half: 10 becomes 15, -20 becomes -30. At
    // 900 of 1000 a step of 100 would become 150, but half of the 100 left caps it at 50. At 12
    // going backward half the time is 6, less than the plain step, so -10 stands.
    const struct {
        const char* label;
        // Signed like the result: negative after a backward step, 0 when there was none.
        qint64 lastStep;
        bool accelerate;
        qint64 current;
        bool forward;
        qint64 expected;
    } cases[] = {
        { "first step", 0, true, 500, true, 10 },
        { "not within the time", 10, false, 500, true, 10 },
        { "on in the same direction", 10, true, 500, true, 15 },
        { "backward after forward starts afresh", 10, true, 500, false, -10 },
        { "backward on", -20, true, 500, false, -30 },
        { "forward near the end: half the time left", 100, true, 900, true, 50 },
        { "backward near the start: half the time before", -100, true, 60, false, -30 },
        { "never below the plain step", -100, true, 12, false, -10 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRMainController::windStep(10, c.lastStep, c.accelerate, c.current, 1000, c.forward), c.expected)
            << c.label;
}

// A library of real clips for the controller: a group [a, b, missing, c] and a
// second group [missing, d] in one storage.
class ZRChoosingAndPlayingTest : public ::testing::Test {
protected:
    // Builds from the bottom up, since each layer takes the one below: movies, groups, the
    // storage, then the update after the library is set, and the player last. The controller is
    // borrowed rather than made here, so what is put into it has to be taken out again in
    // TearDown.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        a = clip(QStringLiteral("A"), 1);
        b = clip(QStringLiteral("B"), 1);
        c = clip(QStringLiteral("C"), 1);
        d = clip(QStringLiteral("D"), 1);
        missing1 = missing(QStringLiteral("Gone1"));
        missing2 = missing(QStringLiteral("Gone2"));
        first = makeGroup(QStringLiteral("First"), ZRArray { a, b, missing1, c });
        second = makeGroup(QStringLiteral("Second"), ZRArray { missing2, d });
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { first, second }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        showPlayerInMainWindow(*controller);
    }
    // Runs before the members are destroyed, so the controller lets go of the clips while their
    // temporary folder still exists.
    void TearDown() override { removePlayerFromMainWindowAndEmptyLibrary(*controller); }
    // Writes a real clip first and then makes the movie for it. A failed write is reported with
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    Movie clip(const QString& name, int seconds)
    {
        EXPECT_TRUE(writeClip(folder->path() + u'/' + name + QStringLiteral(".mov"), seconds));
        return makeMovie(folder->path(), name, seconds);
    }
    // Gives the movie a path in the folder but writes no file there, so it has a place in the
    // library and cannot be opened.
    Movie missing(const QString& name)
    {
        auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(
            folder->path() + u'/' + name + QStringLiteral(".mov"));
        movie->setUniqueLibraryID(QStringLiteral("M-") + name);
        return movie;
    }
    bool isCurrent(const Movie& movie) { return controller->currentMovieRepresentation() == ZRValue(movie); }
    // Reached through the view that SetUp puts into the main window, so it is for use after that.
    ZRMoviePlayer* player() { return controller->playerView()->player(); }

    ZRMainController* controller = nullptr;
    // Owns the folder on disk: its files are deleted together with the fixture.
    std::unique_ptr<QTemporaryDir> folder;
    Movie a, b, c, d, missing1, missing2;
    ZRDictionary first, second;
};

TEST_F(ZRChoosingAndPlayingTest, AtTheEndTheNextGroupMoviePlaysAndOtherProcessesHearOfIt)
{
    QProcess monitor;
    // The monitor is a process of its own and prints the signals of the session bus as text, which
    // can be searched for the expected strings.
    monitor.start(QStringLiteral("dbus-monitor"), { "--session", "type='signal'" });
    ASSERT_TRUE(monitor.waitForStarted());
    // A condition that never holds turns waitUntil into a plain wait of 300 ms. Without it the
    // movie could change before the monitor listens, and the signal would be missed.
    waitUntil([] { return false; }, 300); // the monitor is listening

    // The third argument makes the movie start by itself; tests that pass false there start it
    // with play() when they need it.
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, true, false));
    EXPECT_TRUE(isCurrent(a));
    // The clip lasts one second, so its end and the change to b fit easily into the limit.
    ASSERT_TRUE(waitUntil([&] { return isCurrent(b); }, 10000));
    EXPECT_TRUE(controller->currentMovieIsContinuing());
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
    // Last Watched has b before a.
    const ZRArray watched = controller->lastWatchedMovieRepresentations();
    ASSERT_GE(watched.count(), 2);
    EXPECT_EQ(watched.objectAtIndex(0), ZRValue(b));
    EXPECT_EQ(watched.objectAtIndex(1), ZRValue(a));

    // Output comes in pieces, so it is gathered over all polls; a string split between two pieces
    // would be missed otherwise.
    QByteArray seen;
    ASSERT_TRUE(waitUntil([&] {
        seen += monitor.readAllStandardOutput();
        // The object is the display name (the URL travels in the binary user info).
        return seen.contains("string \"com.orbitfold.Movra: Changed Movie\"") && seen.contains("string \"B\"");
    }, 3000)) << seen.toStdString();
    // The monitor does not end on its own, and waiting for it lets the process finish before its
    // QProcess is destroyed.
    monitor.terminate();
    monitor.waitForFinished(2000);
}

TEST_F(ZRChoosingAndPlayingTest, WithoutContinuingOrAfterALoadErrorThePlayerStays)
{
    appDefaults().setBool(true, QStringLiteral("Do Not Continue With Next Group Movie"));
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, true, false));
    ASSERT_TRUE(waitUntil([&] { return player()->hasEnded(); }, 10000));
    // Leaves time for an unwanted change to the next movie to happen before a is checked.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(isCurrent(a));
    EXPECT_FALSE(controller->isPlaying());

    appDefaults().setBool(false, QStringLiteral("Do Not Continue With Next Group Movie"));
    ZRLogCapture log;
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(c), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded(); }, 5000));
    // The player cannot read what it is given: logged, and nothing continues.
    player()->load(folder->path() + QStringLiteral("/unreadable.mov"), 0);
    // Loading fails later, not within load(), so the error has to be awaited.
    ASSERT_TRUE(waitUntil([&] { return !player()->loadError().isEmpty(); }, 5000));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(isCurrent(c));
    EXPECT_TRUE(controller->nextMovieRepresentation().isNil());
    // The log names the path of c, the chosen movie, and not the one just handed to the player.
    EXPECT_TRUE(log.lines.join(u'\n').contains(QStringLiteral("cannot play ") + c->path() + QStringLiteral(": ")))
        << log.lines.join(u'\n').toStdString();
}

TEST_F(ZRChoosingAndPlayingTest, AnInvalidatedPosterIsMadeAtOnceUnlessTheMoviePlays)
{
    // Compares object pointers, so it finds this very movie and not another one with equal
    // content.
    const auto queued = [&](const Movie& movie) {
        for (const ZRValue& item : controller->crawlerQueue())
            if (item.toObject().get() == movie.get())
                return true;
        return false;
    };
    // The current movie, paused: its player is idle.
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded(); }, 5000));
    a->invalidatePosterImageIfNotCustom();
    // The call itself makes the poster and returns it, so nothing is left for the crawler.
    EXPECT_FALSE(a->posterImageInstanceOnly(true, false, false, false).isNull());
    EXPECT_FALSE(queued(a));

    // Playing, the new poster waits for the crawler.
    controller->play();
    ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
    a->invalidatePosterImageIfNotCustom();
    // The same call now returns a null image and puts the movie into the crawler's queue instead.
    EXPECT_TRUE(a->posterImageInstanceOnly(true, false, false, false).isNull());
    EXPECT_TRUE(queued(a));
    // Takes the entry out again, because the controller outlasts this test and would keep it
    // queued.
    controller->removeCrawler(ZRValue(a));
    controller->pause();
}

TEST_F(ZRChoosingAndPlayingTest, MovingTheCurrentMovieToAnotherFolderChoosesNoMovie)
{
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded(); }, 5000));
    // Read before the move, since the movie's path can be another one afterwards.
    const QString previousPath = a->path();
    const QString elsewhere = folder->path() + QStringLiteral("/Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    appDefaults().setBool(true, QStringLiteral("Do Not Check For Non-Library Files"));
    // The target folder and the items travel in the action's data, so a bare action without any
    // menu is enough to call the slot.
    QAction moveTo;
    moveTo.setData(QVariant::fromValue(ZRValue(ZRDictionary {
        { QStringLiteral("Folder"), elsewhere }, { QStringLiteral("Items"), ZRArray { ZRValue(a) } } })));
    controller->moveToLibraryFolder(&moveTo);
    EXPECT_FALSE(QFileInfo::exists(previousPath));
    // The controller does not follow the file to its new folder; it drops the movie and is left
    // without a current one.
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());
    EXPECT_TRUE(a->movieInstanceOnly(true, false) == nullptr) << "the moved movie gave its movie back";
}

TEST_F(ZRChoosingAndPlayingTest, TheNextMovieFollowsTheContinueMode)
{
    // Mode 0 stops at the ends of the group, mode 1 wraps within it, and mode 3 runs through the
    // groups of the storage before it wraps. From c by 1 in mode 3 the search leaves First, skips
    // missing2 and ends at d; from d it wraps round to a.
    const struct {
        int mode;
        Movie from;
        int delta;
        Movie expected; // null: nothing follows
    } cases[] = {
        { 0, a, 1, b },
        { 0, b, 1, c }, // past the missing movie
        { 0, c, 1, nullptr },
        { 0, a, -1, nullptr },
        { 1, c, 1, a }, // wraps in its group
        { 1, a, -1, c },
        { 1, d, 1, nullptr }, // the only playable movie of its group
        { 2, c, 1, a }, // a group that is not generated loops
        { 3, c, 1, d }, // on into the next group, past its missing movie
        { 3, d, 1, a }, // wrapping only at the storage
        { 3, a, -1, d }, // backward into a group: its last playable movie
        { 3, d, -1, c },
    };
    for (const auto& test : cases) {
        appDefaults().setInteger(test.mode, QStringLiteral("Continue: Mode"));
        const ZRValue next = controller->playableSiblingOfMovieRepresentation(ZRValue(test.from), test.delta, nullptr);
        // A null pointer in the table is compared as a nil value, the answer when nothing follows.
        EXPECT_EQ(next, test.expected ? ZRValue(test.expected) : ZRValue())
            << "mode " << test.mode << " from " << test.from->displayName().toStdString() << " by " << test.delta;
    }
}

TEST_F(ZRChoosingAndPlayingTest, LastWatchedKeepsEachMovieOnceNewestFirstUpToItsCount)
{
    // One less than the four movies entered below, so the oldest has to drop out.
    appDefaults().setInteger(3, QStringLiteral("Last Watched Count"));
    // Leaves [d, c, b]: the newest is in front, and a falls off the end when d comes in.
    for (const Movie& movie : { a, b, c, d })
        controller->addLastWatchedMovieRepresentation(ZRValue(movie), first);
    // b moves from the last place to the first instead of being entered twice: [b, d, c].
    controller->addLastWatchedMovieRepresentation(ZRValue(b), first);
    // The list is kept in the user defaults as records of library IDs, one for the movie and one
    // for its parent; lastWatchedMovieRepresentations() turns them back into movies.
    const ZRArray records = appDefaults().arrayForKey(QStringLiteral("Last Watched"));
    ASSERT_EQ(records.count(), 3);
    EXPECT_EQ(records.objectAtIndex(0).toDictionary().stringForKey(QStringLiteral("Movie")), b->uniqueLibraryID());
    EXPECT_EQ(records.objectAtIndex(0).toDictionary().stringForKey(QStringLiteral("Parent")), QStringLiteral("G-First"));
    const ZRArray movies = controller->lastWatchedMovieRepresentations();
    ASSERT_EQ(movies.count(), 3);
    EXPECT_EQ(movies.objectAtIndex(0), ZRValue(b));
    EXPECT_EQ(movies.objectAtIndex(1), ZRValue(d));
    EXPECT_EQ(movies.objectAtIndex(2), ZRValue(c));
    // A movie without unique ID is not entered.
    controller->addLastWatchedMovieRepresentation(ZRValue(missing(QString())), first);
    EXPECT_EQ(appDefaults().arrayForKey(QStringLiteral("Last Watched")).count(), 3);
    controller->clearLastWatchedMovieRepresentations();
    EXPECT_EQ(appDefaults().arrayForKey(QStringLiteral("Last Watched")).count(), 0);
}

TEST_F(ZRChoosingAndPlayingTest, ChoosingTheCurrentMovieAgainCountsItOnce)
{
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    // Taken after the first choice, which has already been counted, so the next one must leave it
    // unchanged.
    const ZRValue counted = a->counter();
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    EXPECT_EQ(a->counter(), counted);
    // With b in between, a is no longer the current movie, and choosing it again adds one.
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(b), false, false, false));
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    EXPECT_EQ(a->counter().intValue(), counted.intValue() + 1);
    // A movie that cannot be opened is refused; the current one stays.
    EXPECT_FALSE(controller->chooseMovieRepresentation(ZRValue(missing1), false, false, false));
    EXPECT_TRUE(isCurrent(a));
}

TEST_F(ZRChoosingAndPlayingTest, AMovieStillOpenResumesWhereItWasLeft)
{
    // Ten seconds leave room for a position at 4 s, which the one-second clips of SetUp lack.
    const Movie film = clip(QStringLiteral("Film"), 10);
    // The container works on the group's own list of children, so the film enters the library
    // itself; the update that follows is the same one SetUp runs after its changes.
    ZRLibraryContainer(first).rawChildren().addObject(film);
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    // Divides as a double to keep the parts of a second, and asks for the current movie at each
    // call, because it changes during the test.
    const auto secondsNow = [&] {
        const ZRMovieTime time = controller->currentMovie()->currentTime();
        return double(time.timeValue) / time.timeScale;
    };
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(film), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded(); }, 5000));
    EXPECT_NEAR(secondsNow(), 0, 0.05);
    // The time is given in units of the movie's own scale, so 4 s is four times that scale; 4LL
    // keeps the product in 64 bits.
    ASSERT_TRUE(controller->goToTimeInCurrentMovie(4LL * controller->currentMovie()->timeScale(), {}));
    EXPECT_FALSE(player()->isSeeking()); // the wait ended with the seek
    EXPECT_NEAR(secondsNow(), 4, 0.05);
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(a), false, false, false));
    // Back to the movie, still open in the pool: it starts where it was left.
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(film), false, false, false));
    // The movie is loaded before it is moved to its old position, so being loaded is not enough:
    // the seek has to be over too.
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded() && !player()->isSeeking(); }, 5000));
    EXPECT_NEAR(secondsNow(), 4, 0.05);
    // The movie's time and the player's own position are kept apart, and both must have moved.
    EXPECT_NEAR(player()->timePosition(), 4, 0.05);
    // A time outside the movie is no seek.
    EXPECT_FALSE(controller->goToTimeInCurrentMovie(-1, {}));
    // 11 s lies behind the end of the ten-second film and is refused like the negative time.
    EXPECT_FALSE(controller->goToTimeInCurrentMovie(11LL * controller->currentMovie()->timeScale(), {}));
}

// A screen saver service of our own on the private bus: it notes the calls and
// answers Inhibit with a fresh cookie.
class ZRFakeScreenSaver : public QDBusVirtualObject {
public:
    // Opens a named connection apart from the application's own, so the calls under test really
    // cross the bus.
    ZRFakeScreenSaver()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screen-saver")))
    {
        // Registering the name fails when another process owns it. The object is then not
        // registered either, and a test has to check isRegistered() before it relies on any call.
        m_registered = m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))
            && m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this);
        m_clock.start();
    }
    // Undoes the constructor and closes the named connection, so a later instance can take the
    // same names again.
    ~ZRFakeScreenSaver() override
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screen-saver"));
    }
    bool isRegistered() const { return m_registered; }
    // One message as it came in; the arrival time lets a test measure how soon a call followed its
    // cause.
    struct Call {
        QString method;
        QVariantList arguments;
        qint64 at; // milliseconds since the service started
    };
    QList<Call> calls;
    qint64 now() const { return m_clock.elapsed(); }

    QString introspect(const QString&) const override { return {}; }
    // Notes the message first and replies at once, so a caller that waits is not held up. The
    // cookie is the number of calls so far plus 40: with Inhibit as the first call it is 41, and
    // each later one gets a higher number. Returning true tells Qt that the message has been dealt
    // with.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        calls.append({ message.member(), message.arguments(), m_clock.elapsed() });
        if (message.member() == QLatin1String("Inhibit"))
            connection.send(message.createReply(QVariant::fromValue(quint32(calls.size() + 40))));
        else
            connection.send(message.createReply());
        return true;
    }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    QElapsedTimer m_clock;
};

TEST_F(ZRChoosingAndPlayingTest, TheDisplayStaysAwakeExactlyWhileAPicturePlays)
{
    // Has to own the service name before playing starts, or the first call would find nobody to
    // answer it.
    ZRFakeScreenSaver service;
    ASSERT_TRUE(service.isRegistered());
    // Lists the calls so far, for the failure messages.
    const auto methods = [&] {
        QStringList names;
        for (const auto& call : service.calls)
            names.append(call.method);
        return names.join(u',');
    };
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(c), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return player()->isLoaded(); }, 5000));
    // Read from the clock that also stamps the calls, so the two times can be subtracted.
    const qint64 started = service.now();
    controller->play();
    // The call arrives through the event loop some time after play(), so it is awaited here; how
    // late it came is checked with its time stamp.
    ASSERT_TRUE(waitUntil([&] { return !service.calls.isEmpty(); }, 2000)) << "no call";
    EXPECT_EQ(service.calls.first().method, "Inhibit");
    EXPECT_EQ(service.calls.first().arguments, (QVariantList { "Movra", "Movie Playback" }));
    EXPECT_LE(service.calls.first().at - started, 500);
    controller->pause();
    ASSERT_TRUE(waitUntil([&] { return service.calls.size() >= 2; }, 2000)) << methods().toStdString();
    EXPECT_EQ(service.calls.at(1).method, "UnInhibit");
    // Inhibit was the first call and got 1 + 40 = 41. A different number would leave the display
    // awake, since a service releases an inhibition by its cookie.
    EXPECT_EQ(service.calls.at(1).arguments, (QVariantList { quint32(41) })); // the cookie given

    // Sound only keeps nothing awake.
    const auto sound = makeMovie(folder->path(), QStringLiteral("Tone"), 2);
    // Writes two seconds of a plain tone without a picture to the movie's path, replacing any file
    // there. execute() returns when ffmpeg has finished, so the file is complete before it is
    // chosen.
    QProcess::execute(QStringLiteral("ffmpeg"), { "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440",
        "-t", "2", "-c:a", "aac", "-f", "mp4", sound->path() });
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(sound), false, true, false));
    ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
    // Longer than the 500 ms allowed for Inhibit above, so a call caused by the sound would have
    // come in by now; the count stays at the two earlier ones.
    waitUntil([] { return false; }, 800);
    EXPECT_EQ(service.calls.size(), 2) << methods().toStdString();
}

} // namespace
