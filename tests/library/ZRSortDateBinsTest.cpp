// The date order with "Date Sorting Bin Size" set: the setting is read once per
// run, so these cases live in a program of their own.

#include "library/search/ZRSortFunctions.h"

#include "library/ZRSortingFixture.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
using Movie = ZRSortingTestMovie;

// The same length as the bin set in SetUp, so 100 * kDay + 3600 falls into bin 100.
constexpr double kDay = 86400.0;

// Seconds after 1 January 2001 00:00 UTC, the start of the first bin.
ZRDate sinceReference(double seconds) { return ZRDate::fromReferenceDateSeconds(seconds); }

class ZRSortDateBinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // Must be set before the first date comparison of the run, since later changes have no
        // effect.
        ZRUserDefaults::standardUserDefaults().setInteger(86400, QStringLiteral("Date Sorting Bin Size"));
        ZRInvalidateSortStringCache();
    }
};
} // namespace

TEST_F(ZRSortDateBinsTest, SameDayTiesFallThroughToTheTimeStampAndTheNames)
{
    // Each order follows from the bin first, then the time stamp, then the name. Day 100 at 20:00
    // and at 01:00 share bin 100, so A goes first by name although it is later. One second on each
    // side of the start of day 101 gives bins 101 and 100, which decides before the time stamps 0
    // and 9 count. For -3600 seconds the quotient is about -0.04 and truncates to 0, while -kDay -
    // 1 gives bin -1.
    const struct {
        const char* label;
        ZRDate dateOfA, dateOfB;
        qint64 timeStampOfA, timeStampOfB;
        int order; // of A against B
    } cases[] = {
        { "same day, A later", sinceReference(100 * kDay + 20 * 3600), sinceReference(100 * kDay + 3600), 0, 0, -1 },
        { "same day, the time stamp decides", sinceReference(100 * kDay + 3600), sinceReference(100 * kDay + 7200), 5,
            3, 1 },
        { "next day", sinceReference(101 * kDay + 1), sinceReference(101 * kDay - 1), 0, 9, 1 },
        // Truncation toward zero puts the hours on both sides of 2001 into one bin.
        { "around the reference date", sinceReference(3600), sinceReference(-3600), 0, 0, -1 },
        { "one day before the reference date", sinceReference(-kDay - 1), sinceReference(1), 0, 0, -1 },
        // The never date is outside 32 bits: every never date shares one bin, before
        // all real dates.
        { "both never", ZRDate::distantPast(), ZRDate::distantPast(), 0, 0, -1 },
        { "never and a date", sinceReference(-1e12), sinceReference(-60 * kDay), 0, 0, -1 },
        { "far future, in the never bin", ZRDate::distantFuture(), sinceReference(10 * kDay), 0, 0, -1 },
    };
    for (const auto& c : cases) {
        auto a = Movie::named(QStringLiteral("A"));
        auto b = Movie::named(QStringLiteral("B"));
        a->date_ = c.dateOfA;
        b->date_ = c.dateOfB;
        a->iPhotoTime = c.timeStampOfA;
        b->iPhotoTime = c.timeStampOfB;
        EXPECT_EQ(ZRSortLibraryItemsByDate(a, b, nullptr), c.order) << c.label;
        // Swapping the arguments must turn the sign; no row expects a tie, as the names differ.
        EXPECT_EQ(ZRSortLibraryItemsByDate(b, a, nullptr), -c.order) << c.label;
    }
}

TEST_F(ZRSortDateBinsTest, InvertedDateOrderKeepsSameDayMoviesInNameOrder)
{
    auto early = Movie::named(QStringLiteral("Early"));
    auto beta = Movie::named(QStringLiteral("Beta"));
    auto alpha = Movie::named(QStringLiteral("Alpha"));
    early->date_ = sinceReference(10 * kDay + 60);
    // Beta is earlier within day 20 than Alpha, so a comparison of exact times would put it first
    // when ascending.
    beta->date_ = sinceReference(20 * kDay + 3600);
    alpha->date_ = sinceReference(20 * kDay + 80000);
    for (bool invert : { false, true }) {
        ZRArray items { alpha, early, beta };
        // The context must outlive the sort, which gets only a pointer to it.
        const ZRSortContext context(ZRGroupListDate, invert);
        ZRSortLibraryItemArray(items, &ZRCompareLibraryItems, context.pointer());
        QStringList names;
        for (const ZRValue& item : items)
            names << ZRLibraryItemFromValue(item)->displayName();
        EXPECT_EQ(names.join(QLatin1Char(' ')),
            invert ? QStringLiteral("Alpha Beta Early") : QStringLiteral("Early Alpha Beta"));
    }
}

TEST_F(ZRSortDateBinsTest, TheBinSizeIsReadOncePerRun)
{
    auto a = Movie::named(QStringLiteral("A"));
    auto b = Movie::named(QStringLiteral("B"));
    a->date_ = sinceReference(5 * kDay + 7200);
    b->date_ = sinceReference(5 * kDay + 3600);
    // The tie marker stops the comparison before the names, so 0 shows a shared bin. This call
    // also makes sure the setting has been read before it is changed.
    EXPECT_EQ(ZRSortLibraryItemsByDate(a, b, ZRSortContext::tieMarker()), 0);
    ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Date Sorting Bin Size"));
    // With bins of one second the two dates would be 3600 bins apart and the answer 1.
    EXPECT_EQ(ZRSortLibraryItemsByDate(a, b, ZRSortContext::tieMarker()), 0);
}
