/*
 * Checks duration text in both directions, number and rectangle helpers, and path bookmarks. The
 * duration tests depend on Qt's default locale and set it themselves, leaving US English behind.
 * The bookmark test works on a real file in a temporary folder, and its steps build on each other:
 * create, rename, remove.
 */
#include "foundation/ZRUtilities.h"
#include "platform/values/ZRPropertyList.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

TEST(ZRDurationText, FormatsMinutesHoursAndDays)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Fractions of a second are cut off, not rounded, so 59.9 stays 0:59. From 86400 seconds on
    // the text counts days with at most one decimal: 90000 seconds are about 1.04 days and read "1
    // day". The fixed form keeps counting hours instead, as in 100:00:00. A negative value loses
    // its sign, and NaN counts as zero.
    const struct {
        double seconds;
        bool fixed;
        bool words;
        const char* text;
    } cases[] = {
        {59, false, false, "0:59"},
        {59.9, false, false, "0:59"},
        {3599, false, false, "59:59"},
        {3600, false, false, "1:00:00"},
        {3600, false, true, "1 hour"},
        {5400, false, true, "1.5 hours"},
        {7200, false, true, "2 hours"},
        {86399, false, false, "23:59:59"},
        {86400, false, false, "1 day"},
        {86400, false, true, "1 day"},
        {90000, false, false, "1 day"},
        {129600, false, false, "1.5 days"},
        {25 * 3600 + 61, true, false, "25:01:01"},
        {59, true, false, "00:00:59"},
        {100 * 3600, true, false, "100:00:00"},
        {-75, false, false, "1:15"},
        {std::numeric_limits<double>::quiet_NaN(), false, false, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRDurationStringFromTimeInterval(c.seconds, c.fixed, c.words), QString::fromUtf8(c.text)) << c.seconds;

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Only the decimal separator follows the locale; the unit stays English.
    EXPECT_EQ(ZRDurationStringFromTimeInterval(5400, false, true), QStringLiteral("1,5 hours"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(ZRDurationText, ReadsBackSecondsMinutesAndHours)
{
    // Only the last three fields count: "2:01:00:05" ignores the 2 and gives 3600 + 5 = 3605. A
    // field that is not a number adds nothing.
    const struct {
        QString text;
        double seconds;
    } cases[] = {
        {"1:30", 90}, {"01:00:00", 3600}, {"45", 45}, {"2:01:00:05", 3605}, {"x:10", 10}, {"", 0}, {QString(), 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ZRTimeIntervalFromDurationString(c.text), c.seconds) << c.text.toStdString();
}

TEST(ZRUtilities, NumbersAndRectangles)
{
    EXPECT_EQ(ZRIntegerInRange(5, 0, 3), 3);
    EXPECT_EQ(ZRIntegerInRange(3, 0, 3), 3);
    EXPECT_EQ(ZRIntegerInRange(-1, 0, 3), 0);
    EXPECT_EQ(ZRIntegerInRange(2, 0, 3), 2);
    EXPECT_FLOAT_EQ(ZRFloorCGFloat(-1.5f), -2.0f);
    EXPECT_DOUBLE_EQ(ZRAbsoluteCGFloat(-2.25), 2.25);

    // The points are rounded outwards to whole units, then the rectangle grows by one to the right
    // and one towards smaller y. For the third pair, x runs from 0 to 2 and y from 0 to 3, which
    // gives x 0, y -1, width 3 and height 4. The order of the points does not matter.
    EXPECT_EQ(ZRRectBetweenPoints(QPointF(10, 10), QPointF(12, 15)), QRectF(10, 9, 3, 6));
    EXPECT_EQ(ZRRectBetweenPoints(QPointF(12, 15), QPointF(10, 10)), QRectF(10, 9, 3, 6));
    EXPECT_EQ(ZRRectBetweenPoints(QPointF(0.5, 0.5), QPointF(1.2, 2.7)), QRectF(0, -1, 3, 4));

    // This rectangle covers y 100 to 120. A rectangle 30 high that lies below it moves to 100 - 30
    // = 70, one above it to 120; x and size are kept.
    const QRectF b(0, 100, 50, 20);
    const struct {
        QRectF a;
        QRectF result;
    } cases[] = {
        {QRectF(5, 10, 10, 30), QRectF(5, 70, 10, 30)},   // below b: moved up to touch it
        {QRectF(5, 200, 10, 30), QRectF(5, 120, 10, 30)}, // above b: moved down to touch it
        {QRectF(5, 90, 10, 30), QRectF(5, 90, 10, 30)},   // overlapping: unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRIntersectingOrAdjacentRect(c.a, b), c.result);
    EXPECT_TRUE(ZRSystemIsLionOrNewer() && ZRSystemIsLeopardOrNewer() && ZRIsOperatingSystemAtLeastVersion101000());
}

TEST(ZRBookmarks, FindTheFileAfterARenameInItsFolder)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString path = folder->filePath("clip.mov");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray bookmark = ZRPathBookmark(path);
    ASSERT_FALSE(bookmark.isEmpty());
    EXPECT_EQ(ZRPathFromBookmark(bookmark), path);

    // The old path no longer exists, so the bookmark has to recognise the file by something that
    // survives a rename.
    ASSERT_TRUE(QFile::rename(path, folder->filePath("renamed.mov")));
    EXPECT_EQ(ZRPathFromBookmark(bookmark), folder->filePath("renamed.mov"));
    ASSERT_TRUE(QFile::remove(folder->filePath("renamed.mov")));
    EXPECT_TRUE(ZRPathFromBookmark(bookmark).isNull());

    EXPECT_TRUE(ZRPathBookmark(QString()).isNull());
    EXPECT_TRUE(ZRPathBookmark(folder->filePath("missing.mov")).isNull());
    EXPECT_TRUE(ZRPathFromBookmark(QByteArray()).isNull());
    EXPECT_TRUE(ZRPathFromBookmark(QByteArray("no bookmark at all")).isNull());
    // Another system's bookmark data is not read.
    EXPECT_TRUE(ZRPathFromBookmark(QByteArray("book\0\0\0\0mark\0\0\0\0", 16)).isNull());
    // Being a readable property list with a path in it is not enough to be accepted as a bookmark.
    const auto foreign = ZRPropertyList::write(ZRValue(ZRDictionary{{"Path", path}}), ZRPropertyList::Format::Binary);
    EXPECT_TRUE(ZRPathFromBookmark(*foreign).isNull());
}
