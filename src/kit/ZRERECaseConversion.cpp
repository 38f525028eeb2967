/*
 * Locates the case escapes of a replacement template with one shared regular expression and notes
 * the position and kind of each, in the order they appear, so that the template parser can cut
 * them out.
 */
#include "kit/ZRERECaseConversion.h"

#include "platform/ZRLog.h"

#include <QRegularExpression>

namespace {

const QRegularExpression* escapeDetector()
{
    // Made once: the third group is the escape itself.
    static const QRegularExpression* detector = [] {
        // Group 1 takes the character before and group 2 any pairs of backslashes, so only an odd
        // backslash starts an escape: two before "u" give none, three give one at the third. As
        // group 1 needs a character of its own, an escape directly behind another is not matched.
        auto* expression = new QRegularExpression(QStringLiteral(R"((^|[^\\])(\\\\)*(\\[lLuUE]))"));
        if (!expression->isValid()) {
            ZRLog(QStringLiteral("[ZRExtendedRegularExpression] cannot set up case conversion identifier detector: %1")
                      .arg(expression->errorString()));
            // The null result is kept in the static, so a failure is logged once and the pattern
            // is not compiled again.
            delete expression;
            return static_cast<QRegularExpression*>(nullptr);
        }
        return expression;
    }();
    return detector;
}

int typeOfEscapeLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u'l': return ZRERECaseConversion::LowerFirst;
    case u'L': return ZRERECaseConversion::LowerAll;
    case u'u': return ZRERECaseConversion::UpperFirst;
    case u'U': return ZRERECaseConversion::UpperAll;
    default: return ZRERECaseConversion::End;
    }
}

} // namespace

std::optional<QList<ZRERECaseConversion>> ZRERECaseConversion::caseConversionsInString(const QString& templateString)
{
    QList<ZRERECaseConversion> conversions;
    if (templateString.size() < 2 || !templateString.contains(u'\\'))
        return conversions;
    const QRegularExpression* detector = escapeDetector();
    if (!detector)
        return std::nullopt;
    for (auto matches = detector->globalMatch(templateString); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        ZRERECaseConversion conversion;
        conversion.location = match.capturedStart(3);
        conversion.length = match.capturedLength(3);
        // Group 3 is two characters, a backslash and its letter, so the index stays inside the
        // template.
        conversion.type = typeOfEscapeLetter(templateString.at(conversion.location + 1));
        conversions.append(conversion);
    }
    return conversions;
}
