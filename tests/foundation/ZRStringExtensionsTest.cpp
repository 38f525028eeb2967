/*
 * Checks the string helpers by comparing their results with literal text, mostly through small
 * tables of input and expected output. Two pieces of process-wide state are involved: Qt's default
 * locale, which ZRLocaleScope sets and puts back, and the sort function for tag values, which its
 * test installs and clears again. Where a helper reports that nothing was found, the tests ask for
 * a null string rather than an empty one.
 */
#include "foundation/ZRStringExtensions.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// Numbers in a known locale, restored afterwards.
class ZRLocaleScope {
public:
    // The member m_previous is built before this body runs, and a default-constructed QLocale is a
    // copy of the current default. That is why the old locale is already saved when setDefault
    // replaces it.
    explicit ZRLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ZRLocaleScope() { QLocale::setDefault(m_previous); }

private:
    // Must stay default-initialised. Giving it the constructor's argument would make the
    // destructor restore the wrong locale.
    QLocale m_previous;
};
} // namespace

TEST(ZRStringExtensions, TidyingHTMLGivesTrimmedText)
{
    // Tags vanish without leaving gaps, and the blanks and newline around the paragraph are
    // trimmed.
    EXPECT_EQ(stringByTidyingHTML(QStringLiteral("  <p>Hello <b>big</b> world</p>\n")), QStringLiteral("Hello big world"));
    EXPECT_EQ(stringByTidyingHTML(QStringLiteral("Tom &amp; Jerry &eacute;")), QStringLiteral("Tom & Jerry \u00e9"));
    EXPECT_TRUE(stringByTidyingHTML(QString()).isNull());
    // External entities and documents are never fetched.
    const QString hostile = QStringLiteral("<!DOCTYPE html SYSTEM \"http://127.0.0.1:9/x.dtd\"><p>ok</p>");
    EXPECT_EQ(stringByTidyingHTML(hostile), QStringLiteral("ok"));
}

TEST(ZRStringExtensions, EllipsedKeepsWholeWords)
{
    // A cut that falls inside a word moves on to the end of that word, so the result can exceed
    // the maximum: a limit of 10 falls in "World" and still keeps all 11 characters of "Hello
    // World". A single long word is cut hard at the limit. Text of exactly the maximum length
    // stays unchanged, and runs of blanks shrink to one.
    const struct {
        const char* text;
        int maximum;
        QString result;
    } cases[] = {
        {"Hello World Again", 10, QStringLiteral("Hello World \u2026")},
        {"Unbelievable", 5, QStringLiteral("Unbel\u2026")},
        {"Short", 5, QStringLiteral("Short")},
        {"a  b  ccccccc", 3, QStringLiteral("a b \u2026")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ellipsedStringWithMaximumLength(QString::fromUtf8(c.text), c.maximum), c.result) << c.text;
}

TEST(ZRStringExtensions, RemovingAndInverting)
{
    EXPECT_EQ(stringByRemovingWhitespaceAndNewlineCharacters(QStringLiteral(" a b\tc\nd ")), QStringLiteral("abcd"));
    EXPECT_EQ(stringByRemovingCharactersInSet(QStringLiteral("a-b_c"), [](QChar c) { return c == '-' || c == '_'; }),
        QStringLiteral("abc"));
    EXPECT_EQ(invertedString(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(invertedString(QStringLiteral("a")), QStringLiteral("a"));
}

TEST(ZRStringExtensions, SubstringsBetweenMarkers)
{
    // The marker occurs twice, so the search direction shows. The first flag chooses what a
    // missing marker gives: null for false, the whole text for true. Passing false as the last
    // flag uses the last marker instead of the first, which gives "a<b>c" before it and "d" after
    // it.
    const QString text = QStringLiteral("a<b>c<b>d");
    EXPECT_EQ(substringBeforeSuffix(text, QStringLiteral("<b>"), false), QStringLiteral("a"));
    EXPECT_EQ(substringBeforeSuffix(text, QStringLiteral("<b>"), true, false), QStringLiteral("a<b>c"));
    EXPECT_EQ(substringAfterPrefix(text, QStringLiteral("<b>"), false), QStringLiteral("c<b>d"));
    EXPECT_EQ(substringAfterPrefix(text, QStringLiteral("<b>"), true, false), QStringLiteral("d"));
    EXPECT_EQ(substringBetweenPrefix(QStringLiteral("x=\"v\" y"), QStringLiteral("=\""), QStringLiteral("\""), false),
        QStringLiteral("v"));
    // The end marker is present here, but a missing start marker alone is enough for null.
    EXPECT_TRUE(substringBetweenPrefix(text, QStringLiteral("<i>"), QStringLiteral("<b>"), false).isNull());
    EXPECT_EQ(substringBetweenPrefix(text, QStringLiteral("<i>"), QStringLiteral("</i>"), true), text);
    EXPECT_TRUE(substringAfterPrefix(text, QStringLiteral("<B>"), false).isNull()); // case-sensitive
}

TEST(ZRStringExtensions, Splitting)
{
    // Each line is trimmed and blank lines are dropped, so "\r\n" does not produce an extra entry
    // or leave a carriage return behind.
    EXPECT_EQ(componentsSeparatedByNewlines(QStringLiteral(" one \r\n\t two\t\n\n three")),
        (QStringList{"one", "two", "three"}));
    EXPECT_TRUE(componentsSeparatedByNewlines(QStringLiteral("\n  \n\t\n")).isEmpty());
    EXPECT_EQ(componentsSeparatedByWhitespaceAndNewlines(QStringLiteral("  a b\n\tc  ")), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(componentsSeparatedByWhitespaceAndNewlines(QStringLiteral(" \n ")).isEmpty());
}

TEST(ZRStringExtensions, SymbolsAndUUIDs)
{
    EXPECT_EQ(spacedRightTriangleArrowString(), QStringLiteral(" \u25b8 "));
    EXPECT_EQ(spacedBulletString(), QStringLiteral("\u2022 "));
    EXPECT_EQ(spacedMidDotString(), QStringLiteral(" \u2027 "));
    EXPECT_EQ(spacedDashString(), QStringLiteral(" \u2014 "));
    EXPECT_EQ(checkMarkString(), QStringLiteral("\u2713"));
    const QString uuid = newUUIDString();
    // The pattern is anchored at both ends, so braces around the UUID or lower-case digits would
    // fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(uuid)
                    .hasMatch())
        << uuid.toStdString();
    EXPECT_NE(uuid, newUUIDString());
}

TEST(ZRStringExtensions, StarRatings)
{
    EXPECT_EQ(stringWithNumberOfStars(3), QStringLiteral("\u2605\u2605\u2605\u2606\u2606"));
    // The rating is capped at the five stars available, so 7 gives five filled stars and no empty
    // ones.
    EXPECT_EQ(stringWithNumberOfStars(7), QStringLiteral("\u2605\u2605\u2605\u2605\u2605"));
    // The second argument replaces the empty star. With a null string in that place, as in the
    // next check, the unfilled positions add nothing: 2 of 5 gives just two characters.
    EXPECT_EQ(stringWithNumberOfStars(0, QStringLiteral("-")), QStringLiteral("-----"));
    EXPECT_EQ(stringWithNumber(2, QStringLiteral("*"), QString(), 5), QStringLiteral("**"));
}

TEST(ZRStringExtensions, LocalizedNumbersTrimOnlyAfterTheDecimalSeparator)
{
    // Zeros may be trimmed only behind the decimal separator. 10 and 100 must not shrink to 1,
    // while 1.04 with one decimal rounds to 1.0 and then loses both zero and separator. 1234.5
    // also shows that no group separator is inserted.
    const struct {
        double value;
        int decimals;
        const char* english;
        const char* german;
    } cases[] = {
        {10, 0, "10", "10"},
        {2.5, 2, "2.5", "2,5"},
        {3, 2, "3", "3"},
        {100, 1, "100", "100"},
        {1234.5, 1, "1234.5", "1234,5"},
        {1.04, 1, "1", "1"},
        {0.25, 2, "0.25", "0,25"},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends this scope before the German one begins, so each saves and
            // restores the same outer locale.
            ZRLocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
            EXPECT_EQ(stringWithFloat(c.value, c.decimals), QString::fromUtf8(c.english)) << c.value;
        }
        ZRLocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(stringWithFloat(c.value, c.decimals), QString::fromUtf8(c.german)) << c.value;
    }
    ZRLocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    // Passing false keeps the padding zeros, so 2.5 with two decimals stays "2.50".
    EXPECT_EQ(stringWithFloat(2.5, 2, false), QStringLiteral("2.50"));
}

TEST(ZRStringExtensions, TagValueLists)
{
    EXPECT_EQ(seperatorStringWithIndex(3, true), QStringLiteral("; "));
    EXPECT_EQ(seperatorStringWithIndex(0, false), QStringLiteral(";"));
    // Values are compared without regard to case, and the appended spelling wins: "comedy" gives
    // way to "Comedy". The merged list is then sorted, again ignoring case, and joined with a
    // semicolon and a blank.
    const QString joined = stringByAppendingComponentsString(QStringLiteral("comedy;Action"), QStringLiteral("drama; Comedy"), 0);
    EXPECT_EQ(joined, QStringLiteral("Action; Comedy; drama"));
    EXPECT_EQ(stringByDeletingComponentsString(joined, QStringLiteral("ACTION"), 0), QStringLiteral("Comedy; drama"));
    // With nothing to append the text comes back as it was, without sorting or tidying its
    // separators.
    EXPECT_EQ(stringByAppendingComponentsString(QStringLiteral("a ;b"), QString(), 0), QStringLiteral("a ;b"));
    // Digits sort by their numeric value, so 2 comes before 10. Empty parts between semicolons are
    // dropped.
    EXPECT_EQ(stringByAppendingComponentsString(QStringLiteral("Part 10"), QStringLiteral(" ; Part 2;;"), 0),
        QStringLiteral("Part 2; Part 10"));

    // The library's sort strings decide the order once they are there.
    setTagValueSortStringFunction([](const QString& title) {
        return title.startsWith(QLatin1String("The ")) ? title.mid(4) : title;
    });
    // "The Zoo" is sorted as "Zoo" and lands after "Mars", while "The Alps" below is sorted as
    // "Alps" and lands before it. The values themselves keep their article.
    EXPECT_EQ(stringByAppendingComponentsString(QStringLiteral("The Zoo"), QStringLiteral("Mars"), 0),
        QStringLiteral("Mars; The Zoo"));
    EXPECT_EQ(stringByAppendingComponentsString(QStringLiteral("The Alps"), QStringLiteral("Mars"), 0),
        QStringLiteral("The Alps; Mars"));
    // The function stays installed between calls, so leaving it would change the order in tests
    // that run later in this process.
    setTagValueSortStringFunction({});
}

TEST(ZRStringExtensions, KeyedDigests)
{
    // RFC 2202 and RFC 4231, test case 2.
    const QString text = QStringLiteral("what do ya want for nothing?");
    EXPECT_EQ(hmacSHA1StringWithKey(text, QStringLiteral("Jefe")), QStringLiteral("7/zfauXrL6LSdBbV8YTfnCWafHk="));
    EXPECT_EQ(hmacSHA256StringWithKey(text, QStringLiteral("Jefe")),
        QStringLiteral("W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM="));
    // Base64 turns every started group of 3 bytes into 4 characters, padding included: 20 digest
    // bytes give 7 groups and 28 characters, 32 bytes give 11 groups and 44.
    EXPECT_EQ(hmacSHA1StringWithKey(QStringLiteral("x"), QStringLiteral("k")).size(), 28);
    EXPECT_EQ(hmacSHA256StringWithKey(QStringLiteral("x"), QStringLiteral("k")).size(), 44);
}

TEST(ZRStringExtensions, PercentEscapingOfTheTwoServices)
{
    // The two escapers differ only in punctuation such as comma, colon, parentheses and slash,
    // which the Amazon form leaves alone and the Vimeo form escapes. Both write a blank as %20,
    // not as a plus, and escape the UTF-8 bytes of other characters, so é becomes two escapes.
    const struct {
        QString text;
        const char* amazon;
        const char* vimeo;
    } cases[] = {
        {"a b&c~", "a%20b%26c~", "a%20b%26c~"},
        {"x,y:z", "x,y:z", "x%2Cy%3Az"},
        {"it's@home", "it%27s%40home", "it%27s%40home"},
        {"(a)*!;/?=+$", "(a)*!;/?=+$", "%28a%29%2A%21%3B%2F%3F%3D%2B%24"},
        {"50%#[x]", "50%25%23%5Bx%5D", "50%25%23%5Bx%5D"},
        {"caf\u00e9", "caf%C3%A9", "caf%C3%A9"},
        {"A-Z_0.9", "A-Z_0.9", "A-Z_0.9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amazonEscapedString(c.text), QString::fromUtf8(c.amazon)) << c.text.toStdString();
        EXPECT_EQ(vimeoEscapedString(c.text), QString::fromUtf8(c.vimeo)) << c.text.toStdString();
    }
}

TEST(ZRStringExtensions, TolerantPercentUnescaping)
{
    // A plus turns into a blank only if the text also holds a valid percent escape, so "a+b" and
    // "%zz+" stay as they are. Decoded text is trimmed, which leaves just "A" from "+%41+". In the
    // third row the byte E9 followed by "t" is not valid UTF-8, so C3 and A9 also become two
    // separate characters.
    const struct {
        QString text;
        QString result;
    } cases[] = {
        {"a+b%20c", "a b c"},
        {"a+b", "a+b"},
        {"%E9t%C3%A9", "\u00e9t\u00c3\u00a9"}, // the whole text falls back to ISO Latin-1
        {"caf%C3%A9", "caf\u00e9"},
        {"100%", "100%"},
        {"%zz+", "%zz+"},
        {"+%41+", "A"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringByReplacingPercentEscapesIfNecessary(c.text), c.result) << c.text.toStdString();
}
