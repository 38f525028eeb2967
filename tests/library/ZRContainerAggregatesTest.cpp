/*
 * Checks the values a group works out from the movies below it: progress, play counts, durations,
 * sizes, dates and a time stamp. The tests set plain fields on test movies, put them in a group
 * made by the fixture and compare the group's answer with a number worked out by hand. Several
 * answers are cached after the first request, so a test that changes a movie has to call
 * invalidateChildren before it can expect the new value.
 */
#include "library/items/ZRLibraryContainer.h"

#include "library/ZRSortingFixture.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
using Movie = ZRSortingTestMovie;
using MovieList = std::vector<std::shared_ptr<Movie>>;

class ZRContainerAggregatesTest : public ::testing::Test {
protected:
    // Starts from cleared defaults, because one test switches the inferred dates off and the
    // shared defaults object would otherwise carry that into the next test.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Subsmart Groups Infer Dates"));
        Movie::installMovieValueFunctions();
    }

    // Adds the movies in the order given, which matters to the sample checks, where the last one
    // decides. Smart is set along with Subsmart, since the second counts only on top of the first.
    static ZRLibraryContainer groupOf(const MovieList& movies, bool subsmart = false)
    {
        ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("G"));
        if (subsmart) {
            group.record().setBool(true, QStringLiteral("Smart"));
            group.record().setBool(true, QStringLiteral("Subsmart"));
        }
        for (const auto& movie : movies)
            group.rawChildren().addObject(movie);
        return group;
    }
    static std::shared_ptr<Movie> movie(const char* name) { return Movie::named(QString::fromUtf8(name)); }
    // Steps of 86400 seconds from one fixed moment: day(2) is 172800 seconds after day(0), and a
    // negative number gives an earlier date.
    static ZRDate day(int n) { return ZRDate { 1577836800.0 + 86400.0 * n }; }
};
} // namespace

TEST_F(ZRContainerAggregatesTest, ProgressCountsIdleAndDepartedMoviesAsFinished)
{
    struct Download {
        bool inProgress;
        float fraction;
    };
    // The divisor is the larger of the long-term count and the number of movies, and whatever is
    // not in progress counts as 1. One at half out of four gives (3 + 0.5) / 4 = 0.875; one at
    // 0.25 beside an idle one gives (0.25 + 1) / 2 = 0.625, the idle one's 0.1 being ignored. A
    // count of 1 for two movies is raised to 2. Without movies the answer is -1.
    const struct {
        const char* label;
        std::vector<Download> movies;
        qsizetype longTermCount;
        float expected;
    } cases[] = {
        { "one at half of four that were there", { { true, 0.5f } }, 4, 0.875f },
        { "no movies", {}, 0, -1.0f },
        { "no movies, a long-term count", {}, 4, -1.0f },
        { "one running, one finished", { { true, 0.25f }, { false, 0.1f } }, 0, 0.625f },
        { "a long-term count below the number of movies", { { true, 0.0f }, { true, 1.0f } }, 1, 0.5f },
        { "nothing running", { { false, 0.0f } }, 3, 1.0f },
    };
    for (const auto& c : cases) {
        MovieList downloads, conversions;
        for (const auto& d : c.movies) {
            auto download = movie("D");
            download->downloading = d.inProgress;
            download->downloaded = d.fraction;
            downloads.push_back(download);
            auto conversion = movie("C");
            conversion->converting = d.inProgress;
            conversion->converted = d.fraction;
            conversions.push_back(conversion);
        }
        EXPECT_FLOAT_EQ(groupOf(downloads).downloadFractionWithLongTermCount(c.longTermCount), c.expected) << c.label;
        EXPECT_FLOAT_EQ(groupOf(conversions).conversionFractionWithLongTermCount(c.longTermCount), c.expected)
            << c.label;
        // Each kind of progress looks only at its own state.
        if (c.movies.size() == 1 && c.movies[0].inProgress) {
            EXPECT_FLOAT_EQ(groupOf(downloads).conversionFraction(), 1.0f) << c.label;
        }
    }
}

TEST_F(ZRContainerAggregatesTest, CountersDurationsAndSizesAreCachedUntilInvalidation)
{
    auto played2 = movie("A");
    auto unplayed = movie("B");
    auto played5 = movie("C");
    played2->playCount = 2;
    played5->playCount = 5;
    played2->duration_ = 30;
    unplayed->duration_ = 90;
    played5->hasStoredDuration = false; // adds -1, as the totals of item arrays do
    played5->duration_ = 500;
    played2->size = 1000;
    unplayed->size = 2000;
    played5->size = 4000;
    auto online = movie("Online");
    online->online = true;
    online->size = 8000;
    auto downloading = movie("Downloading");
    downloading->downloading = true;
    downloading->size = 16000;

    // Play counts add up to 2 + 0 + 5 = 7 and durations to 30 + 90 - 1 = 119. Sizes add up to 1000
    // + 2000 + 4000 = 7000: the online movie's 8000 and the downloading one's 16000 are left out.
    ZRLibraryContainer group = groupOf({ played2, unplayed, played5, online, downloading });
    EXPECT_EQ(group.counter().unsignedLongLongValue(), 7u);
    EXPECT_DOUBLE_EQ(group.duration(), 119.0);
    EXPECT_EQ(group.movieFileSize().unsignedLongLongValue(), 7000u);

    // The group is not told of these changes. Once invalidated it gives 10 + 0 + 5 = 15, 30 + 0 -
    // 1 = 29 and 1000 + 0 + 4000 = 5000.
    played2->playCount = 10;
    unplayed->duration_ = 0;
    unplayed->size = 0;
    EXPECT_EQ(group.counter().unsignedLongLongValue(), 7u);
    EXPECT_DOUBLE_EQ(group.duration(), 119.0);
    EXPECT_EQ(group.movieFileSize().unsignedLongLongValue(), 7000u);
    group.invalidateChildren();
    EXPECT_EQ(group.counter().unsignedLongLongValue(), 15u);
    EXPECT_DOUBLE_EQ(group.duration(), 29.0);
    EXPECT_EQ(group.movieFileSize().unsignedLongLongValue(), 5000u);

    // Duration and size subgroups take one movie's value: the last one below.
    ZRLibraryContainer sample = groupOf({ played2, downloading });
    sample.record().setBool(true, QStringLiteral("Use Sample Duration"));
    sample.record().setBool(true, QStringLiteral("Use Sample Size"));
    // A sum would give 30 + 42 = 72, and the size total above skipped this downloading movie; the
    // sample takes its 42 and 16000 as they are.
    downloading->duration_ = 42;
    EXPECT_DOUBLE_EQ(sample.duration(), 42.0);
    EXPECT_EQ(sample.movieFileSize().unsignedLongLongValue(), 16000u);
}

TEST_F(ZRContainerAggregatesTest, DatesOfOrdinaryAndGeneratedGroups)
{
    auto first = movie("First");
    auto second = movie("Second");
    first->date_ = day(1);
    second->date_ = day(2);
    first->creationDate_ = day(-3);
    second->creationDate_ = day(-4);

    // A generated subgroup's dates are its movies' latest.
    ZRLibraryContainer generated = groupOf({ second, first }, true);
    EXPECT_EQ(generated.date(), day(2));
    EXPECT_EQ(generated.creationDate(), day(-3));
    EXPECT_TRUE(generated.lastPlaybackDate().isDistantPast()) << "never played";
    first->lastPlaybackDate_ = day(7);
    generated.invalidateChildren();
    EXPECT_EQ(generated.lastPlaybackDate(), day(7));

    // An ordinary group's date is the moment it was first asked in this run, and
    // survives invalidation; its last playback is still its movies'.
    ZRLibraryContainer ordinary = groupOf({ first, second });
    // The first answer cannot be known beforehand, so it is held between two readings of the
    // clock; later answers must equal it exactly.
    const ZRDate before = ZRDate::now();
    const ZRDate asked = ordinary.date();
    EXPECT_GE(asked, before);
    EXPECT_LE(asked, ZRDate::now());
    ordinary.invalidateChildren();
    EXPECT_EQ(ordinary.date(), asked);
    EXPECT_EQ(ordinary.creationDate(), asked);
    EXPECT_EQ(ordinary.lastPlaybackDate(), day(7));

    // Without inferred dates every inferred date is the never date.
    ZRUserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Subsmart Groups Infer Dates"));
    generated.invalidateChildren();
    EXPECT_TRUE(generated.date().isDistantPast());
    EXPECT_TRUE(groupOf({ first }).lastPlaybackDate().isDistantPast());
}

TEST_F(ZRContainerAggregatesTest, InferredDatesAreCachedUntilInvalidation)
{
    auto first = movie("First");
    auto second = movie("Second");
    first->date_ = day(1);
    second->date_ = day(2);
    first->creationDate_ = day(-3);
    first->lastPlaybackDate_ = day(5);

    ZRLibraryContainer generated = groupOf({ first, second }, true);
    ZRLibraryContainer ordinary = groupOf({ first, second });
    EXPECT_EQ(generated.date(), day(2));
    EXPECT_EQ(generated.creationDate(), day(-3));
    EXPECT_EQ(generated.lastPlaybackDate(), day(5));
    EXPECT_EQ(ordinary.lastPlaybackDate(), day(5));

    // The movies change without the containers being told: the cached dates answer.
    second->date_ = day(20);
    first->creationDate_ = day(30);
    second->lastPlaybackDate_ = day(40);
    EXPECT_EQ(generated.date(), day(2));
    EXPECT_EQ(generated.creationDate(), day(-3));
    EXPECT_EQ(generated.lastPlaybackDate(), day(5));
    EXPECT_EQ(ordinary.lastPlaybackDate(), day(5));

    generated.invalidateChildren();
    ordinary.invalidateChildren();
    EXPECT_EQ(generated.date(), day(20));
    EXPECT_EQ(generated.creationDate(), day(30));
    EXPECT_EQ(generated.lastPlaybackDate(), day(40));
    EXPECT_EQ(ordinary.lastPlaybackDate(), day(40));

    // A date a subdivision stored while placing the movies answers as well.
    ZRLibraryContainer placed = groupOf({ first, second }, true);
    // Day 99 is later than the date of either movie, the latest being day 20, so the answer has to
    // come from the stored key.
    placed.record().setDate(day(99), QStringLiteral("Last Movie Date"));
    EXPECT_EQ(placed.date(), day(99));
}

TEST_F(ZRContainerAggregatesTest, TheExternalTimeStampIsTheLargestFromZero)
{
    auto before = movie("Before");
    auto after = movie("After");
    // The maximum starts at 0: -50 and 30 give 30, while -50 alone gives 0, the same as no movies.
    before->iPhotoTime = -50;
    after->iPhotoTime = 30;
    EXPECT_EQ(groupOf({ before, after }).iPhotoTimeInterval(), 30);
    EXPECT_EQ(groupOf({ before }).iPhotoTimeInterval(), 0);
    EXPECT_EQ(groupOf({}).iPhotoTimeInterval(), 0);
}
