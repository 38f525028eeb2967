/*
 * Exercises CSV in both directions: fields are quoted one at a time by the writer, and whole texts
 * are split back into records by the reader. One test joins the two, feeding written fields to the
 * reader to show what survives the round trip. The reader returns an optional, so the tests assert
 * it has a value before dereferencing it.
 */
#include "kit/ZRCSV.h"
#include "kit/ZRCSVScanner.h"
#include "platform/ZRLog.h"

#include <gtest/gtest.h>

TEST(ZRCSV, QuotesFieldsOnlyWhenNeeded)
{
    const struct {
        const char* field;
        const char* separator;
        const char* written;
    } cases[] = {
        {"plain text", ",", "plain text"},
        {"a,b", ",", "\"a,b\""},
        {"say \"hi\"", ",", "\"say \"\"hi\"\"\""},
        {"two\nlines", ",", "\"two\nlines\""},
        {"a,b", ";", "a,b"},
        {"a;b", ";", "\"a;b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRCSVStringWithField(QString::fromUtf8(c.field), QString::fromUtf8(c.separator)), QString::fromUtf8(c.written))
            << c.field;
    // A null QString compares equal to an empty one, so this checks that nothing is written, not
    // even a pair of quotes.
    EXPECT_EQ(ZRCSVStringWithField(QString(), QStringLiteral(",")), QStringLiteral(""));
}

TEST(ZRCSV, WrittenFieldsReadBackWhole)
{
    const QStringList fields = {QStringLiteral("Name"), QStringLiteral("a, \"quoted\"\nline"), QStringLiteral("  padded  ")};
    QStringList written;
    for (const QString& field : fields)
        written.append(ZRCSVStringWithField(field, QStringLiteral(",")));
    const QString text = QStringLiteral("A,B,C\r\n") + written.join(u',') + QStringLiteral("\r\n");
    const auto records = ZRCSVRecordsFromString(text, QStringLiteral(","));
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0), (QStringList{"A", "B", "C"}));
    // A field that needs no quotes is written bare, so its padding is trimmed away.
    EXPECT_EQ(records->at(1), (QStringList{"Name", "a, \"quoted\"\nline", "padded"}));
}

TEST(ZRCSV, ReadsRecordsDroppingWrongFieldCounts)
{
    QStringList logged;
    ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    // The third line yields three fields against the header's two, so it alone is dropped and
    // logged. Spaces around quotes are trimmed, those inside are kept, and quotes in mid-field
    // vanish: ab"cd"ef reads as abcdef.
    const auto records = ZRCSVRecordsFromString(
        QStringLiteral("Title, Year\n\"Up, Down\" ,1999\nx,\"y\",z\n  Last  ,\"  kept  \"\nab\"cd\"ef,2\n"),
        QStringLiteral(","));
    // The handler holds a reference to the local list, so it is removed before any ASSERT can
    // leave the test early.
    ZRSetLogHandler({});
    ASSERT_TRUE(records.has_value());
    const QList<QStringList> expected = {
        {"Title", "Year"}, {"Up, Down", "1999"}, {"Last", "  kept  "}, {"abcdef", "2"}};
    EXPECT_EQ(*records, expected);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("[ZRCSVParser] incorrect number of fields in record: ")));
    EXPECT_TRUE(logged.first().endsWith(QStringLiteral("(expected: 2; raw line: x,\",z)")));
}

TEST(ZRCSV, EmptyOrUnterminatedTextReadsAsNothing)
{
    EXPECT_FALSE(ZRCSVRecordsFromString(QString(), QStringLiteral(",")).has_value());
    // The open quote runs to the end of the text, and the complete record a,b is lost with it.
    EXPECT_FALSE(ZRCSVRecordsFromString(QStringLiteral("a,b\n\"open,c\n"), QStringLiteral(",")).has_value());
    // Without trimming the spaces stay.
    auto scanner = ZRCSVScanner::CSVScannerWithString(QStringLiteral(" a ;b\n"));
    const auto records = scanner.scanCSVRecordsWithFieldSeparator(QStringLiteral(";"), false);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(*records, (QList<QStringList>{{" a ", "b"}}));
    // The final line break is consumed too, without producing an extra empty record.
    EXPECT_TRUE(scanner.isAtEnd());
}
