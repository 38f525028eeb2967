/*
 * Cuts, compares and formats text for the page index and the help viewer. The functions keep no
 * state and work on UTF-16 units, so a character outside the basic plane is seen as two
 * surrogates.
 */
#include "kit/help/ZRHelpManagerStringExtensions.h"

#include "platform/ZRLocalizedString.h"

#include <QStringList>

QString helpManagerContentBetweenPrefix(const QString& text, const QString& prefix, const QString& suffix)
{
    qsizetype start = 0;
    if (!prefix.isEmpty()) {
        const qsizetype found = text.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (found < 0)
            return {};
        // The suffix is searched from here on, so one that stands before the prefix is ignored.
        // With a 7-character prefix at 0 and the suffix found at 12, the content is the 5
        // characters from 7 to 11.
        start = found + prefix.size();
    }
    qsizetype end = text.size();
    if (!suffix.isEmpty()) {
        end = text.indexOf(suffix, start, Qt::CaseInsensitive);
        if (end < 0)
            return {};
    }
    // A found, empty content is an empty string, not "none".
    return QString(text.constData() + start, end - start);
}

QString helpManagerAnchorSortStringByIgnoringCharactersFromSet(
    const QString& text, const std::function<bool(QChar)>& characterSet)
{
    // Without a match the text keeps its outer and repeated blanks; trimming happens just on the
    // path below. With punctuation as the set, "Copy / Paste" gives the pieces "Copy" and "Paste",
    // hence "Copy Paste".
    if (std::none_of(text.cbegin(), text.cend(), characterSet))
        return text;
    QStringList pieces;
    QString piece;
    const auto finishPiece = [&] {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
        piece.clear();
    };
    for (QChar character : text) {
        if (characterSet(character))
            finishPiece();
        else
            piece.append(character);
    }
    finishPiece();
    return pieces.join(QLatin1Char(' '));
}

QString helpManagerDescriptionOrValue(const ZRValue& value)
{
    switch (value.type()) {
    case ZRValue::Type::Nil:
    case ZRValue::Type::Null:
        return ZRLocalizedString("(No Value)");
    case ZRValue::Type::Bool:
        return value.boolValue() ? QStringLiteral("Yes") : QStringLiteral("No");
    case ZRValue::Type::Integer:
        return QString::number(value.longLongValue());
    case ZRValue::Type::Real:
        // Fifteen significant digits hide the binary rounding of a double, so 0.1 shows as "0.1".
        return QString::number(value.doubleValue(), 'g', 15);
    case ZRValue::Type::String:
        return value.toString();
    default:
        return value.debugDescription();
    }
}

int helpManagerCompareNumerically(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are compared whole when both sides have one at the same step: "1.10" follows
        // "1.9", because its last run has two digits against one.
        if (a[i].isDigit() && b[j].isDigit()) {
            // Compare the runs by value: skip leading zeros, then the longer run
            // is larger, then the first differing digit decides.
            while (i < a.size() && a[i] == QLatin1Char('0') && i + 1 < a.size() && a[i + 1].isDigit())
                ++i;
            while (j < b.size() && b[j] == QLatin1Char('0') && j + 1 < b.size() && b[j + 1].isDigit())
                ++j;
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            for (; i < endA; ++i, ++j) {
                if (a[i].digitValue() != b[j].digitValue())
                    return a[i].digitValue() < b[j].digitValue() ? -1 : 1;
            }
            // The runs were equal and of the same length, so both positions now stand just behind
            // them.
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text is the beginning of the other, the longer one is larger: "1.2" comes before
    // "1.2.1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

namespace {
bool isWordCharacter(QChar character)
{
    // Apostrophes, straight or typographic, and combining marks stay inside a word, so "don't"
    // becomes "Don't" and not "Don'T".
    return character.isLetterOrNumber() || character.isMark() || character == QLatin1Char('\'')
        || character == QChar(0x2019);
}
} // namespace

QString helpManagerCapitalizedString(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (QChar character : text) {
        if (!isWordCharacter(character)) {
            atWordStart = true;
            result += character;
            continue;
        }
        // A leading digit has no upper case but still uses up the word start: "3d view" becomes
        // "3d View".
        result += atWordStart ? character.toUpper() : character.toLower();
        atWordStart = false;
    }
    return result;
}

bool helpManagerIsPunctuation(QChar character)
{
    return character.isPunct();
}
