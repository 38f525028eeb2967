/*
 * Checks times and time ranges as pure values, without any movie file. A time is a count of units
 * and a number of units per second; its text has days, hours, minutes, seconds and left-over units
 * before the scale. Tables of cases go through reading, writing and conversion, and a range is
 * tested as a start and a duration joined by "~".
 */
#include "platform/movie/ZRMovieTime.h"
#include "platform/movie/ZRMovieTimeRange.h"

#include <gtest/gtest.h>

namespace {

// Stored forms as the framework writes them read back to the same text.
TEST(ZRMovieTime, ReadsAndWritesTheStoredForm)
{
    // The digits after the point count units and are no decimal fraction: "03.599/600" is 3 * 600
    // + 599 = 2399 units, and ".05/25" is 5 units of 25. The last case comes to 9223372036 whole
    // seconds and 854775807 units, exactly the largest 64-bit value.
    const struct {
        const char* text;
        qint64 value;
        qint32 scale;
    } cases[] = {
        { "0:00:00:01.00/600", 600, 600 },
        { "0:00:00:00.00/600", 0, 600 },
        { "0:00:00:03.599/600", 3 * 600 + 599, 600 },
        { "0:00:01:30.300/600", 90 * 600 + 300, 600 },
        { "0:01:00:00.05/25", 3600 * 25 + 5, 25 },
        { "2:03:04:05.12799/12800", (((2 * 24 + 3) * 60 + 4) * 60 + 5) * 12800LL + 12799, 12800 },
        { "-0:00:00:02.00/600", -1200, 600 },
        { "0:00:00:00.00/0", 0, 0 },
        { "106751:23:47:16.854775807/1000000000", std::numeric_limits<qint64>::max(), 1000000000 },
    };
    for (const auto& c : cases) {
        const auto time = ZRMovieTime::fromString(QString::fromLatin1(c.text));
        // Stops the test here, since the lines below dereference the result.
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(time->timeValue, c.value) << c.text;
        EXPECT_EQ(time->timeScale, c.scale) << c.text;
        EXPECT_EQ(time->toString(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(ZRMovieTime::make(7, 600).toString(), "0:00:00:00.07/600");
    EXPECT_EQ(ZRMovieTime::fromString(u"INDEFINITE")->isIndefinite(), true);
    EXPECT_EQ(ZRMovieTime::indefinite().toString(), "INDEFINITE");
}

TEST(ZRMovieTime, RefusesOtherText)
{
    // Besides missing, extra and signed parts, the last three overflow: a scale above 2147483647,
    // days whose units exceed 64 bits, and a unit count too long for any 64-bit number.
    for (const char* text : { "", "1.00/600", "0:00:01.00/600", "0:00:00:01/600", "0:00:00:01.00/", "0:00:00:01.00",
             "0:00:00:01.00/600x", "a:00:00:01.00/600", "0:00:00:01.00/-600", "0:00:00:+1.00/600",
             "0:00:00:01.00/3000000000", "999999999999:00:00:00.00/600", "0:00:00:00.99999999999999999999/600" })
        EXPECT_FALSE(ZRMovieTime::fromString(QString::fromLatin1(text))) << text;
}

TEST(ZRMovieTime, ComparesAndConvertsAcrossScales)
{
    EXPECT_EQ(ZRMovieTime::make(600, 600), ZRMovieTime::make(12800, 12800));
    EXPECT_LT(ZRMovieTime::make(599, 600), ZRMovieTime::make(12800, 12800));
    EXPECT_LT(ZRMovieTime::make(1, 1), ZRMovieTime::indefinite());
    // Halves round away from zero: 12 * 25 / 600 is 0.5 and gives 1, -12 gives -1, while 1 * 25 /
    // 600 is about 0.04 and gives 0. A result too large for 64 bits stays at the largest value
    // instead of wrapping.
    const struct {
        qint64 value;
        qint32 from, to;
        qint64 expected;
    } cases[] = {
        { 600, 600, 12800, 12800 },
        { 1, 600, 25, 0 },
        { 12, 600, 25, 1 },
        { -12, 600, 25, -1 },
        { 13, 600, 25, 1 },
        { std::numeric_limits<qint64>::max(), 1, 1000, std::numeric_limits<qint64>::max() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRMovieTime::make(c.value, c.from).convertedToScale(c.to).timeValue, c.expected) << c.value;
}

TEST(ZRMovieTimeRange, ReadsAndWritesTheStoredForm)
{
    const QString text = "0:00:00:01.00/600~0:00:00:02.00/600";
    const auto range = ZRMovieTimeRange::fromString(text);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->time, ZRMovieTime::make(600, 600));
    EXPECT_EQ(range->duration, ZRMovieTime::make(1200, 600));
    EXPECT_EQ(range->toString(), text);
    // 600 + 1200 units make 1800 / 600, equal to 3 s at any scale.
    EXPECT_EQ(range->end(), ZRMovieTime::make(3, 1));
    // Start and duration keep scales of their own.
    EXPECT_EQ(ZRMovieTimeRange::fromString(u"0:00:00:01.00/600~0:00:00:00.50/100")->end(), ZRMovieTime::make(900, 600));
    EXPECT_EQ((ZRMovieTimeRange { ZRMovieTime::zero(), ZRMovieTime::make(5, 10) }.end()), ZRMovieTime::make(5, 10));
    // A range needs exactly one "~" with a time on each side.
    for (const char* bad : { "0:00:00:01.00/600", "0:00:00:01.00/600~", "~0:00:00:01.00/600",
             "0:00:00:01.00/600~0:00:00:01.00/600~0:00:00:01.00/600" })
        EXPECT_FALSE(ZRMovieTimeRange::fromString(QString::fromLatin1(bad))) << bad;
}

} // namespace
