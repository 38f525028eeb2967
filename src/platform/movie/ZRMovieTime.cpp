/*
 * Does exact arithmetic on times held as fractions of a second and turns them to and from text.
 * Scale conversion, comparison and parsing multiply in 128 bits; conversion then clamps its result
 * to 64 bits, while parsing refuses a value too large for them. Parsing moves one shared position
 * through the text, so fields and separators must be read in their written order.
 */
#include "platform/movie/ZRMovieTime.h"

#include <cmath>
#include <limits>

namespace {

// Products of 64-bit times and 32-bit scales need more than 64 bits.
__extension__ typedef __int128 Wide;

constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// Clamps to the nearer 64-bit limit, so an oversized time stays at its own end instead of wrapping
// to the other sign.
qint64 saturated(Wide value)
{
    if (value > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (value < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Reads a run of decimal digits; false when there is none or it overflows.
bool readNumber(QStringView text, qsizetype& position, qint64& number)
{
    const qsizetype start = position;
    Wide value = 0;
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
        value = value * 10 + (text[position].unicode() - u'0');
        // Tested after each digit, so the 128-bit value itself cannot overflow, however long the
        // run is.
        if (value > std::numeric_limits<qint64>::max())
            return false;
        ++position;
    }
    number = qint64(value);
    return position > start;
}

// Moves the position only on a match; at the end of the text it answers false.
bool expect(QStringView text, qsizetype& position, QChar character)
{
    if (position >= text.size() || text[position] != character)
        return false;
    ++position;
    return true;
}

} // namespace

ZRMovieTime ZRMovieTime::fromSeconds(double seconds, qint32 scale)
{
    if (scale <= 0 || !std::isfinite(seconds))
        return zero();
    return make(saturated(Wide(std::llround(seconds * scale))), scale);
}

ZRMovieTime ZRMovieTime::convertedToScale(qint32 scale) const
{
    if (isIndefinite() || scale == timeScale)
        return *this;
    // A missing scale on either side gives the value 0, which also keeps a zero divisor out of the
    // division below.
    if (scale <= 0 || timeScale <= 0)
        return { 0, scale, flags };
    // Round half away from zero, exactly.
    const Wide product = Wide(timeValue) * scale;
    // Half the divisor is added to the magnitude because integer division cuts toward zero: 1/2 s
    // at scale 1 gives (1 + 1) / 2 = 1, and -1/2 s gives -1.
    const Wide half = timeScale / 2;
    const Wide rounded = product >= 0 ? (product + half) / timeScale : -((-product + half) / timeScale);
    return { saturated(rounded), scale, flags };
}

int ZRMovieTime::compare(const ZRMovieTime& other) const
{
    if (isIndefinite() || other.isIndefinite())
        return int(isIndefinite()) - int(other.isIndefinite());
    // A scale of 0 only holds the zero time.
    const Wide left = timeScale > 0 ? Wide(timeValue) * (other.timeScale > 0 ? other.timeScale : 1) : 0;
    // Cross-multiplying avoids rounding: 300/600 and 15/30 both come to 9000 and are equal.
    const Wide right = other.timeScale > 0 ? Wide(other.timeValue) * (timeScale > 0 ? timeScale : 1) : 0;
    return left < right ? -1 : (left > right ? 1 : 0);
}

QString ZRMovieTime::toString() const
{
    if (isIndefinite())
        return QStringLiteral("INDEFINITE");
    const bool negative = timeValue < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose magnitude has no signed
    // form.
    const quint64 magnitude = negative ? quint64(0) - quint64(timeValue) : quint64(timeValue);
    quint64 totalSeconds = 0;
    quint64 units = magnitude;
    if (timeScale > 0) {
        totalSeconds = magnitude / quint64(timeScale);
        units = magnitude % quint64(timeScale);
    }
    const quint64 days = totalSeconds / kSecondsPerDay;
    const quint64 hours = totalSeconds / 3600 % 24;
    const quint64 minutes = totalSeconds / 60 % 60;
    const quint64 seconds = totalSeconds % 60;
    // 54036605 at scale 600 becomes "1:01:01:01.05/600"; the 05 counts units of 1/600, not
    // hundredths.
    return QStringLiteral("%1%2:%3:%4:%5.%6/%7")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(days)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(units, 2, 10, QLatin1Char('0'))
        .arg(timeScale);
}

std::optional<ZRMovieTime> ZRMovieTime::fromString(QStringView text)
{
    text = text.trimmed();
    if (text == u"INDEFINITE")
        return indefinite();
    qsizetype position = 0;
    const bool negative = position < text.size() && text[position] == u'-';
    if (negative)
        ++position;
    qint64 days = 0, hours = 0, minutes = 0, seconds = 0, units = 0, scale = 0;
    // The chain stops at the first mismatch, and its last test refuses text left over after the
    // scale.
    if (!readNumber(text, position, days) || !expect(text, position, u':') || !readNumber(text, position, hours)
        || !expect(text, position, u':') || !readNumber(text, position, minutes) || !expect(text, position, u':')
        || !readNumber(text, position, seconds) || !expect(text, position, u'.') || !readNumber(text, position, units)
        || !expect(text, position, u'/') || !readNumber(text, position, scale) || position != text.size())
        return std::nullopt;
    if (scale > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Fields are not held to their usual limits: 90 in the seconds field counts as a minute and a
    // half.
    const Wide totalSeconds = ((Wide(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
    const Wide value = totalSeconds * scale + units;
    if (value > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return make(negative ? -qint64(value) : qint64(value), qint32(scale));
}
