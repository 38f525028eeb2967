/*
 * Quotes single fields for writing and hands whole texts to ZRCSVScanner for reading; both
 * directions share one newline test, so a break that ends a record when read is also one that gets
 * a field quoted when written.
 */
#include "kit/ZRCSV.h"

#include "kit/ZRCSVScanner.h"


bool ZRCSVIsNewlineCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

namespace {
bool fieldNeedsQuotes(const QString& field, const QString& separator)
{
    // One pass over the field for the usual one-character separator; exports run
    // this for every field of every movie.
    const char16_t single = separator.size() == 1 ? separator.front().unicode() : 0;
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        // For a longer separator `single` is 0, so the loop looks for quotes and line breaks only
        // and the search after it finds the separator as a whole.
        if (u == u'"' || (single && u == single) || ZRCSVIsNewlineCharacter(c))
            return true;
    }
    return separator.size() > 1 && field.contains(separator);
}
} // namespace

QString ZRCSVStringWithField(const QString& field, const QString& separator)
{
    if (field.isEmpty())
        return QStringLiteral("");
    if (!fieldNeedsQuotes(field, separator))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer ones are added, which must stay single: a"b
    // becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::optional<QList<QStringList>> ZRCSVRecordsFromString(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return std::nullopt;
    return ZRCSVScanner::CSVScannerWithString(text).scanCSVRecordsWithFieldSeparator(separator, true);
}
