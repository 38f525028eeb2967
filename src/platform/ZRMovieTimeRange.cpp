/*
 * Computes where a range ends and turns ranges into text and back.
 */
#include "platform/ZRMovieTimeRange.h"

#include <limits>

ZRMovieTime ZRMovieTimeRange::end() const
{
    // The end keeps the start's scale: 600 at scale 600 plus 2 at scale 1 gives 600 + 1200 = 1800.
    const ZRMovieTime length = duration.convertedToScale(time.timeScale);
    qint64 value = 0;
    // A sum overflows only when both values have the same sign, so the length's sign picks the
    // limit.
    if (__builtin_add_overflow(time.timeValue, length.timeValue, &value))
        value = length.timeValue < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return {value, time.timeScale, time.flags | length.flags};
}

QString ZRMovieTimeRange::toString() const
{
    return time.toString() + u'~' + duration.toString();
}

std::optional<ZRMovieTimeRange> ZRMovieTimeRange::fromString(QStringView text)
{
    const qsizetype separator = text.indexOf(u'~');
    if (separator < 0)
        return std::nullopt;
    const auto time = ZRMovieTime::fromString(text.left(separator));
    const auto duration = ZRMovieTime::fromString(text.mid(separator + 1));
    if (!time || !duration)
        return std::nullopt;
    return make(*time, *duration);
}
