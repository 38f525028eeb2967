#include "kit/ZRERETemplate.h"
#include "kit/ZRExtendedRegularExpression.h"
#include "platform/ZRLog.h"

#include <gtest/gtest.h>

namespace {

QString replaced(const char* pattern, const char* input, const char* templateText)
{
    return stringByReplacingMatchesInString(QRegularExpression(QString::fromUtf8(pattern)), QString::fromUtf8(input),
        QString::fromUtf8(templateText));
}

} // namespace

TEST(ZRExtendedRegularExpression, AppliesCaseConversions)
{
    const struct {
        const char* pattern;
        const char* input;
        const char* templateText;
        const char* expected;
    } cases[] = {
        {R"((\w+) (\w+))", "hello world", R"(\u$2 \U$1\E!)", "World HELLO!"},
        {".+", "ABC Def", R"(\L$0)", "abc def"},
        // A conversion runs across literal text and captures up to the next escape.
        {R"((\w+) (\w+))", "ab cd", R"(\Ux$1-$2\E-$1)", "XAB-CD-ab"},
        {R"((\w+))", "ABC", R"(\l$1)", "aBC"},
        // Full Unicode mapping: the sharp s upper-cases to two letters.
        {"(.+)", "straße", R"(\U$1)", "STRASSE"},
        // Every match is replaced, each from its own captures.
        {R"((\w)(\w*))", "one two", R"(\u$1$2)", "One Two"},
        // Two backslashes are a literal backslash and a plain U; three are a
        // literal backslash and an escape.
        {"(.+)", "abc", R"(\\U$1)", R"(\Uabc)"},
        {"(.+)", "abc", R"(\\\U$1)", R"(\ABC)"},
        // An escape right after another is the bare letter.
        {"(.+)", "abc", R"(\u\L$1)", "Labc"},
        // \u before an empty capture converts nothing.
        {"(x*)(b)", "b", R"(\u$1\E$2)", "b"},
        // No backslash: the ordinary rules; "$" without digits is itself, digits
        // beyond the group count are literal, a missing group is empty.
        {R"((\w+))", "abc", "[$1] $ $12 $5", "[abc] $ abc2 "},
        {"a", "banana", "o", "bonono"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaced(c.pattern, c.input, c.templateText), QString::fromUtf8(c.expected)) << c.templateText;
}

TEST(ZRExtendedRegularExpression, CaseConversionsKeepTheirPlaceInTheTemplate)
{
    const auto conversions = ZRERECaseConversion::caseConversionsInString(QStringLiteral(R"(\u$2 \U$1\E!)"));
    ASSERT_TRUE(conversions.has_value());
    const QList<ZRERECaseConversion> expected = {
        {ZRERECaseConversion::UpperFirst, 0, 2}, {ZRERECaseConversion::UpperAll, 5, 2}, {ZRERECaseConversion::End, 9, 2}};
    EXPECT_EQ(*conversions, expected);
    EXPECT_TRUE(ZRERECaseConversion::caseConversionsInString(QStringLiteral("\\"))->isEmpty());

    const auto parsed = ZRERETemplate::templateWithString(QStringLiteral(R"(\u$1)"));
    EXPECT_EQ(parsed->encodedString(), ZRERETemplate::placeholder() + QStringLiteral("$1"));
}

TEST(ZRExtendedRegularExpression, InconsistentReplacementStaysUnconverted)
{
    QStringList logged;
    ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    // A capture that itself holds the placeholder splits the replacement once more.
    const QString input = ZRERETemplate::placeholder() + QStringLiteral("x");
    const QString result = stringByReplacingMatchesInString(QRegularExpression(QStringLiteral("(.+)")), input,
        QStringLiteral(R"(\U$1)"));
    ZRSetLogHandler({});
    EXPECT_EQ(result, ZRERETemplate::placeholder() + input);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(
        QStringLiteral("[ZRExtendedRegularExpression] case conversion inconsistency: 2 fragments expected, 3 found:")));
}

TEST(ZRExtendedRegularExpression, CacheParsesOnceUntilCleared)
{
    const QString templateText = QStringLiteral(R"(\U$0 cached)");
    const QRegularExpression expression(QStringLiteral("a"));
    stringByReplacingMatchesInString(expression, QStringLiteral("a"), templateText);
    const qint64 parsedBefore = ZRERETemplate::parseCount();
    EXPECT_EQ(stringByReplacingMatchesInString(expression, QStringLiteral("a"), templateText), QStringLiteral("A CACHED"));
    EXPECT_EQ(ZRERETemplate::parseCount(), parsedBefore);
    ZRClearExtendedRegularExpressionCache();
    stringByReplacingMatchesInString(expression, QStringLiteral("a"), templateText);
    EXPECT_EQ(ZRERETemplate::parseCount(), parsedBefore + 1);
}
