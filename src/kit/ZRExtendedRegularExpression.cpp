/*
 * Finds the matches in the unchanged input while editing a copy, and builds each replacement in
 * two steps: the ordinary substitution into the encoded template, then the case conversions.
 */
#include "kit/ZRExtendedRegularExpression.h"

#include "kit/ZRERETemplate.h"
#include "platform/ZRLog.h"
#include "platform/ZRRegularExpressionTemplate.h"

QString stringByReplacingMatchesInString(const QRegularExpression& expression, const QString& string,
    const QString& extendedTemplate)
{
    const auto parsedTemplate = ZRERETemplate::cachedTemplateWithString(extendedTemplate);
    QString result = string;
    qsizetype offset = 0;
    for (auto matches = expression.globalMatch(string); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        std::optional<QString> replacement = ZRReplacementStringForMatch(match, result, offset, parsedTemplate->encodedString());
        if (!replacement) {
            ZRLog(QStringLiteral("[ZRExtendedRegularExpression] ignoring regular expression replacement exception: %1 (reason: %2) <= %3")
                      .arg(QStringLiteral("RangeError"),
                          QStringLiteral("a capture range lies outside the text"), ZRCallStackDescription()));
        }
        // A missing replacement decodes to the empty string, so the loop goes on and the offset
        // stays right.
        const QString decoded = parsedTemplate->decodeReplacementString(replacement);
        result.replace(match.capturedStart() + offset, match.capturedLength(), decoded);
        // Match positions refer to the input, so the offset adds up the growth so far: after a
        // two-character match became three characters, a match at 4 is replaced at 5.
        offset += decoded.size() - match.capturedLength();
    }
    return result;
}

void ZRClearExtendedRegularExpressionCache()
{
    ZRERETemplate::clearCache();
}
