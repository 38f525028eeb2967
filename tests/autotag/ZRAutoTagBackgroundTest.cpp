// Background tagging of new movies: one lookup at a time against a local server
// that counts the requests it answers at once.

#include "ZRProductSearchServer.h"

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/tags/ZRTagDictionary.h"
#include "library/tags/ZRTagEntry.h"
#include "metadata/autotag/ZRAutoTagQueue.h"

#include <QTest>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

// Runs the background tagging queue end to end: a test makes movies, lets the event loop offer
// them, waits for the shared queue to go idle, then compares the titles the local server received
// with the marks left on the movies. A movie is offered only in an event after its making, so the
// queue's state means nothing until events have run. The queue and the user defaults belong to the
// whole process, so the fixture switches the setting on before each test and cleans up after it.
class ZRAutoTagBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here makes Google Test skip the test body, but TearDown still runs.
        ASSERT_TRUE(server->isRunning());
        server->useForSearches();
        ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Auto-Auto-Tag"));
    }
    void TearDown() override
    {
        // The queue outlives the test, so it drains while the server and the settings are still
        // there; a leftover lookup could otherwise run into the next test.
        waitUntilIdle();
        ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Auto-Auto-Tag"));
        ZRProductSearchServer::forgetSettings();
    }

    // A new movie, offered for tagging in the event after the one that made it.
    static Movie newMovie(const QString& name)
    {
        // The tests rely only on the base name, which reaches the server as the title: "Movie
        // 01.mov" is searched as "Movie 01".
        return ZRMovieRepresentationPrototype::movieRepresentationWithPath(QStringLiteral("/nowhere/%1.mov").arg(name));
    }
    static bool isMarked(const Movie& movie)
    {
        return movie->userSettings().boolForKey(ZRMovieUserSettings::AutoAutoTagged);
    }
    static bool waitUntilIdle()
    {
        // Delivers pending offers first. qWaitFor tests its condition before it runs any events,
        // so a queue not yet offered a new movie would pass as idle.
        QCoreApplication::processEvents();
        return QTest::qWaitFor([] { return !ZRAutoTagQueue::shared().isBusy(); }, 20000);
    }
    bool waitForTitles(int count) const
    {
        // The count can be reached before the last answer has been handled, so the marks are
        // dependable only once the queue is idle too.
        return QTest::qWaitFor([this, count] { return server->titles().size() >= count; }, 20000) && waitUntilIdle();
    }

    // Made anew for each test, so its titles start empty; the pointer lets a test replace it
    // midway.
    std::unique_ptr<ZRProductSearchServer> server = std::make_unique<ZRProductSearchServer>(0.15);
};

TEST_F(ZRAutoTagBackgroundTest, NewMoviesAreLookedUpOneAtATime)
{
    QList<Movie> movies;
    QStringList names;
    for (int i = 1; i <= 10; ++i) {
        names.append(QStringLiteral("Movie %1").arg(i, 2, 10, QLatin1Char('0')));
        movies.append(newMovie(names.last()));
    }
    EXPECT_TRUE(waitForTitles(10));
    EXPECT_EQ(server->titles(), names);
    EXPECT_EQ(server->mostAtOnce(), 1);
    // Each lookup reached the service ("No Matches"): marked, never asked again.
    for (const Movie& movie : movies) {
        EXPECT_TRUE(isMarked(movie)) << movie->displayName().toStdString();
        movie->autoTag(nullptr);
    }
    EXPECT_FALSE(ZRAutoTagQueue::shared().isBusy());
    EXPECT_EQ(server->titles().size(), 10);
}

TEST_F(ZRAutoTagBackgroundTest, AMovieOfferedTwiceWhileQueuedIsLookedUpOnce)
{
    const Movie running = newMovie(QStringLiteral("Running"));
    const Movie waiting = newMovie(QStringLiteral("Waiting"));
    QCoreApplication::processEvents(); // both offered: one runs, one waits
    ASSERT_TRUE(ZRAutoTagQueue::shared().isBusy());
    // The running lookup is not counted: two movies offered, one queued.
    EXPECT_EQ(ZRAutoTagQueue::shared().queuedCount(), 1);
    waiting->autoTag(nullptr);
    waiting->proxy()->autoTag(nullptr); // a proxy offers its original
    EXPECT_EQ(ZRAutoTagQueue::shared().queuedCount(), 1);
    EXPECT_TRUE(waitForTitles(2));
    EXPECT_EQ(server->titles(), (QStringList { "Running", "Waiting" }));
}

TEST_F(ZRAutoTagBackgroundTest, OnlyAnswersThatReachedTheServiceMarkTheMovie)
{
    const std::pair<const char*, bool> cases[] = { { "Nothing Found", true }, { "Solaris", true }, { "Throttled", false },
        { "Error Document", false }, { "Portal", false }, { "Garbage", false } };
    QList<Movie> movies;
    for (const auto& [name, marked] : cases)
        movies.append(newMovie(QString::fromUtf8(name)));
    ASSERT_TRUE(waitForTitles(int(std::size(cases))));
    for (qsizetype i = 0; i < movies.size(); ++i)
        EXPECT_EQ(isMarked(movies[i]), cases[i].second) << cases[i].first;
    // A match is applied as the info panel's batch applies it.
    EXPECT_EQ(ZRTagDictionary::valueForKey(movies[1]->tags(), QStringLiteral("director")), QStringLiteral("Andrei Tarkov"));
    // The mark records that the service answered, not that tags were found.
    EXPECT_EQ(movies[0]->tags().count(), 0);
}

TEST_F(ZRAutoTagBackgroundTest, WithoutAConnectionNothingIsMarkedAndALaterOfferAsksAgain)
{
    server->stop();
    const Movie movie = newMovie(QStringLiteral("Offline"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntilIdle());
    EXPECT_FALSE(isMarked(movie));

    server = std::make_unique<ZRProductSearchServer>();
    ASSERT_TRUE(server->isRunning());
    // The settings made in SetUp pointed at the stopped server.
    server->useForSearches();
    // The offer that came with the making is used up, so the movie is offered by hand.
    movie->autoTag(nullptr);
    EXPECT_TRUE(waitForTitles(1));
    EXPECT_EQ(server->titles(), QStringList { "Offline" });
    EXPECT_TRUE(isMarked(movie));
}

TEST_F(ZRAutoTagBackgroundTest, MoviesWithTagsOfTheirOwnOrWithTheSettingOffAreNotLookedUp)
{
    const Movie tagged = newMovie(QStringLiteral("Tagged"));
    // Set before any event runs, so the tags are in place when the offer arrives.
    tagged->setTags(ZRDictionary { { "director", ZRTagEntry::entryWithTag(QStringLiteral("Director"), QStringLiteral("Ann")) } });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZRAutoTagQueue::shared().isBusy());
    ZRUserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Auto-Auto-Tag"));
    const Movie off = newMovie(QStringLiteral("Off"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZRAutoTagQueue::shared().isBusy());
    // The same movie is looked up once the setting is on.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Auto-Auto-Tag"));
    off->autoTag(nullptr);
    tagged->autoTag(nullptr);
    EXPECT_TRUE(waitForTitles(1));
    EXPECT_EQ(server->titles(), QStringList { "Off" });
    EXPECT_FALSE(isMarked(tagged));
    // Tags that come from another media library's record are not the movie's own:
    // the movie is looked up when its making offers it.
    const Movie fromLibrary = newMovie(QStringLiteral("Borrowed"));
    fromLibrary->setITunesItem(ZRDictionary { { "Genre", "Drama" } });
    ASSERT_FALSE(fromLibrary->tags().isEmpty());
    EXPECT_TRUE(waitForTitles(2));
    // The server is still the same one, so its list continues from "Off".
    EXPECT_EQ(server->titles(), (QStringList { "Off", "Borrowed" }));
}

} // namespace
