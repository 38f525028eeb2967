#include "kit/ZRCSV.h"

#include "kit/ZRCSVScanner.h"

#include <algorithm>

bool ZRCSVIsNewlineCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString ZRCSVStringWithField(const QString& field, const QString& separator)
{
    if (field.isEmpty())
        return QStringLiteral("");
    const bool needsQuotes = (!separator.isEmpty() && field.contains(separator)) || field.contains(u'"')
        || std::any_of(field.begin(), field.end(), ZRCSVIsNewlineCharacter);
    if (!needsQuotes)
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::optional<QList<QStringList>> ZRCSVRecordsFromString(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return std::nullopt;
    return ZRCSVScanner::CSVScannerWithString(text).scanCSVRecordsWithFieldSeparator(separator, true);
}
