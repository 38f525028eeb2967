/*
 * Walks the template once from left to right, copying plain characters and putting captured text
 * in place of group references.
 */
#include "platform/ZRRegularExpressionTemplate.h"

std::optional<QString> ZRReplacementStringForMatch(const QRegularExpressionMatch& match, const QString& string,
    qsizetype offset, const QString& templateString)
{
    if (!templateString.contains(u'$') && !templateString.contains(u'\\'))
        return templateString;

    // Ranges of the match: the whole match and every capture group.
    const int numberOfRanges = match.regularExpression().captureCount() + 1;
    // Counts the digits of the highest group number, numberOfRanges - 1: 10 ranges (groups 0 to 9)
    // give one digit, 11 ranges give two.
    int numberOfDigits = 1;
    for (qint64 orderOfMagnitude = 10; orderOfMagnitude < numberOfRanges && numberOfDigits < 20; orderOfMagnitude *= 10)
        ++numberOfDigits;

    QString result;
    result.reserve(templateString.size());
    const qsizetype length = templateString.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = templateString.at(i);
        if (c == u'\\') {
            if (i + 1 < length)
                result.append(templateString.at(++i));
            continue;
        }
        if (c != u'$') {
            result.append(c);
            continue;
        }
        qsizetype digitsEnd = i + 1;
        // Stays -1 when no digit follows, which tells a bare "$" from "$0", the whole match.
        int groupNumber = -1;
        while (digitsEnd < length && digitsEnd < i + 1 + numberOfDigits && templateString.at(digitsEnd) >= u'0'
            && templateString.at(digitsEnd) <= u'9') {
            groupNumber = (groupNumber < 0 ? 0 : groupNumber * 10) + (templateString.at(digitsEnd).unicode() - u'0');
            ++digitsEnd;
        }
        if (groupNumber < 0) {
            result.append(c);
            continue;
        }
        // The loop's own ++i then lands on the first character after the digits.
        i = digitsEnd - 1;
        // lastCapturedIndex leaves out trailing groups that took no part; one in the middle shows
        // below as a negative start.
        if (groupNumber >= numberOfRanges || groupNumber > match.lastCapturedIndex())
            continue;
        const qsizetype start = match.capturedStart(groupNumber);
        const qsizetype captureLength = match.capturedLength(groupNumber);
        if (start < 0 || captureLength <= 0)
            continue;
        // The moved range is checked before the cut, as mid would silently shorten it.
        if (start + offset < 0 || start + offset + captureLength > string.size())
            return std::nullopt;
        result.append(QStringView(string).mid(start + offset, captureLength));
    }
    return result;
}
