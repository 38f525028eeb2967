// The application icon's badges for downloads and conversions, as the launcher
// entry hears them: active movies counted above, waiting ones below, the fraction
// done with the movies that already left the storages counted as complete.

#include "ZRConversionTestFixture.h"

#include "acquisition/conversion/ZRTransferBadge.h"
#include "foundation/gui/ZRApplicationExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "support/ZRLauncherListener.h"
#include "support/ZRWaitUntil.h"

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

// Each test lets a held converter stand at a known fraction, computes the badge from lists of
// movies, and then reads what the launcher entry really hears through the listener.
class ZRTransferBadgeTest : public ZRConversionTest {
protected:
    void TearDown() override
    {
        // Puts back the total a test may have set, so that it does not enter a later fraction.
        controller().setLongTermNumberOfConversions(0);
        ZRConversionTest::TearDown();
    }
    // One movie converting at the fraction (its converter holding), and movies
    // waiting behind it.
    QList<Movie> converting(double fraction, int waiting)
    {
        // The hold and the fraction come before the first conversion, so the converter finds both
        // when it starts.
        hold();
        qputenv("MOVRA_CONVERTER_PROGRESS", QByteArray::number(fraction));
        QList<Movie> movies;
        // Runs to waiting inclusive: with 2 it makes movie 0 to movie 2, the first converting and
        // two queued behind it.
        for (int index = 0; index <= waiting; ++index) {
            movies.append(movieAt(QStringLiteral("movie %1.mov").arg(index)));
            EXPECT_TRUE(convert(movies.last(), QStringLiteral("mp4-h264")));
        }
        // The first movie must have reported progress before anyone computes a badge; until then
        // its share would be 0 instead of the given fraction.
        EXPECT_TRUE(ZRWaitUntil([&] { return movies.first()->conversionFraction() > 0; }, 20000));
        return movies;
    }
    static ZRArray valuesOf(const QList<Movie>& movies)
    {
        // The lists carry the movies' proxies, not the movies themselves.
        ZRArray values = ZRArray::create();
        for (const Movie& movie : movies)
            values.addObject(ZRValue(movie->proxy()));
        return values;
    }
    // The launcher's last update after the badge for the lists was shown.
    QVariantMap launcherAfter(const ZRArray& downloads, const ZRArray& conversions)
    {
        // From a known state, heard before the lists' own update.
        updateApplicationImageWithTopCount(0, 99, 0.0, true);
        // No test here expects a count of 99, so once it is heard the launcher has caught up and
        // what follows comes from the lists.
        EXPECT_TRUE(ZRWaitUntil(
            [&] { return !listener.updates.isEmpty() && listener.updates.last().value("count").toLongLong() == 99; },
            10000));
        // Cleared only after the 99 arrived; the next wait can then take any update as a new one.
        listener.updates.clear();
        controller().updateApplicationIconWithDownloads(downloads, conversions);
        EXPECT_TRUE(ZRWaitUntil([&] { return !listener.updates.isEmpty(); }, 10000));
        // value() gives an empty map if nothing was heard, so a timeout fails the expectations
        // instead of reading past the end.
        return listener.updates.value(listener.updates.size() - 1);
    }
    ZRLauncherListener listener;
};
} // namespace

TEST_F(ZRTransferBadgeTest, OneActiveAndTwoWaitingShowOneAboveTwoBelowAndASixthDone)
{
    ASSERT_TRUE(listener.isListening());
    const QList<Movie> movies = converting(0.5, 2);
    // With a long-term number of 0 only the three listed movies count: (0.5 + 0 + 0) / 3.
    const ZRTransferBadge badge = ZRTransferBadge::forMovies(ZRArray::create(), valuesOf(movies), 0);
    EXPECT_EQ(badge.topCount, 1);
    EXPECT_EQ(badge.bottomCount, 2);
    EXPECT_NEAR(badge.fraction, 0.5 / 3, 1e-6);

    // The same lists again, now through the controller; the launcher's count is the badge's upper
    // number.
    const QVariantMap update = launcherAfter(ZRArray::create(), valuesOf(movies));
    EXPECT_EQ(update.value("count").toLongLong(), 1);
    EXPECT_TRUE(update.value("count-visible").toBool());
    EXPECT_NEAR(update.value("progress").toDouble(), 0.5 / 3, 1e-6);
    EXPECT_TRUE(update.value("progress-visible").toBool());
}

TEST_F(ZRTransferBadgeTest, MoviesThatLeftTheStoragesCountAsDone)
{
    ASSERT_TRUE(listener.isListening());
    // Two of five finished: three left, one of them active at 40 %.
    const QList<Movie> movies = converting(0.4, 2);
    // Five in all with three still listed means two complete: (2 + 0.4 + 0 + 0) / 5 = 0.48.
    controller().setLongTermNumberOfConversions(5);
    const QVariantMap update = launcherAfter(ZRArray::create(), valuesOf(movies));
    EXPECT_EQ(update.value("count").toLongLong(), 1);
    EXPECT_NEAR(update.value("progress").toDouble(), 0.48, 1e-6);
}

TEST_F(ZRTransferBadgeTest, AMovieInBothStoragesCountsOnceAndEmptyStoragesClearTheBadge)
{
    ASSERT_TRUE(listener.isListening());
    const QList<Movie> movies = converting(0.5, 0);
    const Movie downloading = movieAt(QStringLiteral("downloading.mov"));
    downloading->setDownloadingMovieBeforePlaying(true); // queued, not transferring yet
    // The converting movie stands in both lists. Counted once, the fraction is (0 + 0.5) / 2 =
    // 0.25; counted twice it would be 1 / 3.
    const ZRArray downloads = valuesOf({ downloading, movies.first() });
    const ZRTransferBadge badge = ZRTransferBadge::forMovies(downloads, valuesOf(movies), 0);
    EXPECT_EQ(badge.topCount, 1);
    EXPECT_EQ(badge.bottomCount, 1);
    EXPECT_NEAR(badge.fraction, 0.25, 1e-6);

    // The known state before this shows a count of 99, so both flags have to be switched off by
    // the empty lists.
    const QVariantMap update = launcherAfter(ZRArray::create(), ZRArray::create());
    EXPECT_FALSE(update.value("count-visible").toBool());
    EXPECT_FALSE(update.value("progress-visible").toBool());
    downloading->setDownloadingMovieBeforePlaying(false);
}

TEST_F(ZRTransferBadgeTest, AConversionsRowCancelsItsMovieAndCountsOneLess)
{
    const QList<Movie> movies = converting(0.5, 1);
    // Kept so that the end of the test can put the controller's own library back.
    const ZRArray previousLibrary = controller().library();
    ZRLibraryContainer storage = ZRLibraryContainer::create(QStringLiteral("Library"));
    storage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    ZRLibraryContainer section = ZRLibraryContainer::create(QStringLiteral("Movies"));
    section.record().setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    storage.rawChildren().addObject(section.record());
    section.rawChildren().addObjectsFromArray(ZRArray { ZRValue(movies[0]), ZRValue(movies[1]) });
    controller().setLibrary(ZRArray { storage.record() });
    // The test never fills the Conversions storage itself: this update makes its rows from the
    // movies found converting in the library.
    controller().updateLibraryWhileKeepingSelections();

    const ZRArray rows = ZRLibraryContainer::childrenOfRecord(controller().conversionStorage());
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(controller().longTermNumberOfConversions(), 2);
    std::shared_ptr<ZRMovieRepresentationPrototype> waitingRow;
    for (const ZRValue& row : rows) {
        const auto movie = row.objectAs<ZRMovieRepresentationPrototype>();
        // The row is matched by the movie behind it, so the order of the rows does not matter.
        if (movie && movie->unproxiedMovie() == movies[1])
            waitingRow = movie;
    }
    ASSERT_TRUE(waitingRow);
    // Only a row of the Conversions storage has the button; the movie in its group has none.
    EXPECT_FALSE(movies[1]->canCancelDownloadOrConversionViaMouseInCell());
    EXPECT_TRUE(waitingRow->canCancelDownloadOrConversionViaMouseInCell());
    // Cancelling through the row acts on the movie behind it and leaves the active one alone. The
    // total drops from 2 to 1, so the cancelled movie is not taken for a finished one.
    EXPECT_TRUE(waitingRow->cancelDownloadOrConversionViaMouseInCell());
    EXPECT_FALSE(movies[1]->isConverting());
    EXPECT_TRUE(movies[0]->isCurrentlyConverting());
    EXPECT_EQ(controller().longTermNumberOfConversions(), 1);

    controller().setLibrary(previousLibrary);
    controller().updateLibraryWhileKeepingSelections();
}
