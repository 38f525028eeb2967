/*
 * Checks how byte counts and plain numbers become text, and how the size of a folder tree is added
 * up. The texts depend on the default locale, on user defaults and on a number formatter that is
 * kept between calls. Setup therefore brings the three into a known state, and a test that changes
 * the locale or the separator settings must invalidate the formatter before it looks at the next
 * text.
 */
#include "foundation/ZRFileSize.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include <limits>

namespace {

class ZRFileSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The formatter is dropped last, so that the next one is built from the reset defaults and
        // the US locale.
        ZRTestEnvironment::resetUserDefaults();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ZRFileSize::invalidateNumberFormatter();
    }
};

TEST_F(ZRFileSizeTest, SizeTextsUseDecimalUnitsAndTheirFractionDigits)
{
    // The unit is chosen before rounding: 999999 gives 999.999 KB, which one fraction digit rounds
    // to 1000 KB, not to 1 MB. Larger units show more digits: one for KB and MB, two for GB, four
    // for PB and five for EB. So 1255000000 is 1.255 GB and rounds up to 1.26 GB. Trailing zeros
    // are dropped, as in 5 TB.
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "-"},
        {999, "999 Bytes"},
        {1000, "1 KB"},
        {1500, "1.5 KB"},
        {999999, "1000 KB"},
        {1234000, "1.2 MB"},
        {1234000000, "1.23 GB"},
        {1250000000, "1.25 GB"},
        {1255000000, "1.26 GB"},
        {5000000000000, "5 TB"},
        {1234567000000000, "1.2346 PB"},
        {std::numeric_limits<quint64>::max(), "18.44674 EB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRFileSize::fileSizeDescriptionWithBytesCount(c.bytes), c.text) << c.bytes;
}

TEST_F(ZRFileSizeTest, PartialTextsLeaveOutTheUnitSharedWithTheOverallCount)
{
    // 4.5 GB and 20 GB share the unit of 1.2 GB, so it is left out. 5 TB has another unit and an
    // overall count of 0 has none to share, so there the unit stays.
    const struct {
        quint64 bytes, overall;
        const char* text;
    } cases[] = {
        {1200000000, 4500000000, "1.2"},
        {1200000000, 20000000000, "1.2"},
        {1200000000, 5000000000000, "1.2 GB"},
        {1200000000, 0, "1.2 GB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRFileSize::partialFileSizeDescriptionWithBytesCount(c.bytes, c.overall), c.text) << c.overall;
}

TEST_F(ZRFileSizeTest, ExponentStopsAtSix)
{
    // The largest 64-bit count is about 18.4 times 10^18, so the exponent of 1000 cannot pass 6.
    quint64 multiplier = 0;
    EXPECT_EQ(ZRLogSizeExponentFromBytesCount(std::numeric_limits<quint64>::max(), &multiplier), 6u);
    EXPECT_EQ(multiplier, 1000000000000000000ull);
    EXPECT_EQ(ZRLogSizeExponentFromBytesCount(999, &multiplier), 0u);
    EXPECT_EQ(multiplier, 1u);
    // The multiplier pointer may be left out.
    EXPECT_EQ(ZRLogSizeExponentFromBytesCount(1000), 1u);
}

TEST_F(ZRFileSizeTest, NumbersFollowTheUsersStyle)
{
    EXPECT_EQ(ZRFileSize::stringWithNumber(ZRValue(), 2), "");
    EXPECT_EQ(ZRFileSize::stringWithNumber(3.14159, -1), "3.14") << "2 digits below 10";
    EXPECT_EQ(ZRFileSize::stringWithNumber(31.4159, -1), "31.4") << "1 digit from 10 on";
    EXPECT_EQ(ZRFileSize::stringWithNumber(1234567.0, 0), "1234567");
    // Rounded to one digit this is a negative zero, whose sign must not show.
    EXPECT_EQ(ZRFileSize::stringWithDouble(-0.04, 1), "0");
    EXPECT_EQ(ZRFileSize::stringWithDouble(-2.5, 0), "-3") << "half up, away from zero";

    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // The digit count applies without invalidating the formatter, and only where -1 leaves the
    // choice open.
    defaults.setInteger(3, "Numbers: Fraction Digits");
    EXPECT_EQ(ZRFileSize::stringWithNumber(3.14159, -1), "3.142");
    EXPECT_EQ(ZRFileSize::fileSizeDescriptionWithBytesCount(1234000), "1.2 MB") << "size texts keep their own digits";

    defaults.setBool(true, "Numbers: Use Thousands Separator");
    ZRFileSize::invalidateNumberFormatter();
    EXPECT_EQ(ZRFileSize::stringWithDouble(1234567.5, 1), "1,234,567.5");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ZRFileSize::invalidateNumberFormatter();
    EXPECT_EQ(ZRFileSize::stringWithDouble(1234567.5, 1), "1.234.567,5");
    // This setting wins over the German default locale and brings back the comma for thousands and
    // the point for fractions.
    defaults.setBool(true, "Numbers: Leave Unlocalized");
    ZRFileSize::invalidateNumberFormatter();
    EXPECT_EQ(ZRFileSize::stringWithDouble(1234567.5, 1), "1,234,567.5");
}

TEST_F(ZRFileSizeTest, TotalSizeAddsUpAFolderTree)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QDir(folder->path()).mkpath("inner/.hidden");
    for (const char* name : {"/a.mov", "/inner/.hidden/b.mov"}) {
        QFile file(folder->path() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
    }
    // The link adds nothing: a.mov and the file in the hidden folder make 100 + 100 = 200.
    QFile::link(folder->path() + "/a.mov", folder->path() + "/inner/link.mov");
    EXPECT_EQ(ZRFileSize::totalFileSizeAtPath(folder->path()), 200u);
    EXPECT_EQ(ZRFileSize::totalFileSizeAtPath(folder->path() + "/a.mov"), 100u);
    EXPECT_EQ(ZRFileSize::totalFileSizeAtPath(folder->path() + "/missing"), 0u);
    EXPECT_EQ(ZRFileSize::totalFileSizeAtPath(QString()), 0u);
}

} // namespace
