/*
 * Works out where a range ends and converts ranges to and from text, leaving the format of each
 * half to ZRMovieTime.
 */
#include "platform/movie/ZRMovieTimeRange.h"

#include <limits>

ZRMovieTime ZRMovieTimeRange::end() const
{
    // The zero time of scale 0 ("no time") takes the duration's scale.
    const ZRMovieTime start = time.timeScale > 0 ? time : ZRMovieTime { 0, duration.timeScale, time.flags };
    const ZRMovieTime length = duration.convertedToScale(start.timeScale);
    qint64 value = 0;
    // A sum overflows only when both values have the same sign, so the length's sign tells which
    // limit to clamp to.
    if (__builtin_add_overflow(start.timeValue, length.timeValue, &value))
        value = length.timeValue < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    // An indefinite start or length makes the end indefinite too.
    return { value, start.timeScale, start.flags | length.flags };
}

QString ZRMovieTimeRange::toString() const { return time.toString() + u'~' + duration.toString(); }

std::optional<ZRMovieTimeRange> ZRMovieTimeRange::fromString(QStringView text)
{
    // The text splits at the first separator; a second one falls into the duration's text, which
    // then fails to parse.
    const qsizetype separator = text.indexOf(u'~');
    if (separator < 0)
        return std::nullopt;
    const auto time = ZRMovieTime::fromString(text.left(separator));
    const auto duration = ZRMovieTime::fromString(text.mid(separator + 1));
    if (!time || !duration)
        return std::nullopt;
    return make(*time, *duration);
}
