#include "foundation/ZRDateExtensions.h"

#include "platform/ZRLocalizedString.h"

#include <QLocale>

#include <cmath>

namespace {
// The localized date formats are written in the Unicode pattern language that
// the translators know ("h:mm a"); Qt writes the day period as "AP".
QString qtDateFormat(const QString& unicodePattern)
{
    QString format;
    bool quoted = false;
    for (QChar c : unicodePattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('a'))
            format += QStringLiteral("AP");
        else
            format += c;
    }
    return format;
}

QString formatted(const QDateTime& dateTime, const char* unicodePattern)
{
    return QLocale().toString(dateTime, qtDateFormat(ZRLocalizedString(unicodePattern)));
}
} // namespace

ZRDate neverDate()
{
    return ZRDate::distantPast();
}

ZRDate dateByAddingYears(const ZRDate& date, int years, int months, int days)
{
    // Years and months in one step, as the calendar adds them: 29 February plus one
    // year and one month is 29 March.
    const QDateTime start = date.toDateTime().toLocalTime();
    const QDateTime result = start.addMonths(years * 12 + months).addDays(days);
    return ZRDate::fromDateTime(result);
}

QString fuzzyDescription(const ZRDate& date)
{
    return fuzzyDescription(date, QDateTime::currentDateTime());
}

QString fuzzyDescription(const ZRDate& date, const QDateTime& now)
{
    if (date.isDistantPast())
        return QString(QLatin1String(""));
    const double difference = ZRDate::fromDateTime(now).secondsSince1970 - date.secondsSince1970;
    const qint64 seconds = std::isfinite(difference) ? qint64(std::trunc(difference)) : 0;
    if (seconds <= 59)
        return ZRLocalizedString("just now");
    if (seconds <= 119)
        return ZRLocalizedString("1 minute ago");
    if (seconds <= 659)
        return ZRLocalizedString("%d minutes ago").replace(QLatin1String("%d"), QString::number(seconds / 60));
    const QDateTime then = date.toDateTime().toLocalTime();
    const QDate today = now.toLocalTime().date();
    if (seconds < 172800) {
        if (then.date().day() == today.day())
            return formatted(then, "'Today' - h:mm a");
        if (then.date().day() == today.addDays(-1).day())
            return formatted(then, "'Yesterday' - h:mm a");
    }
    if (then.date().year() != today.year())
        return formatted(then, "MMMM d, yyyy");
    return formatted(then, "MMMM d");
}
