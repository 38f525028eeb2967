/*
 * Turns byte counts and numbers into short display texts, and adds up the bytes below a path. A
 * size is scaled by a power of 1000, rounded on its decimal digits as text, and then given
 * separators and a unit. The separators come from one shared style, filled on first use and kept
 * until it is invalidated; the default number of fraction digits is not part of that style.
 */
#include "foundation/ZRFileSize.h"

#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

quint64 ZRLogSizeExponentFromBytesCount(quint64 bytesCount, quint64* multiplier)
{
    quint64 exponent = 0;
    quint64 power = 1;
    // For 1,500,000 the quotients are 1,500,000, then 1500, then 1, so the loop ends with exponent
    // 2 and power 1,000,000.
    while (exponent < 6 && bytesCount / power >= 1000) {
        power *= 1000;
        ++exponent;
    }
    if (multiplier)
        *multiplier = power;
    return exponent;
}

namespace ZRFileSize {
namespace {

struct NumberStyle {
    bool valid = false;
    bool grouping = false;
    QString decimalSeparator;
    QString groupSeparator;
};

NumberStyle& sharedStyle()
{
    static NumberStyle style;
    if (!style.valid) {
        const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        const bool unlocalized = defaults.boolForKey(QStringLiteral("Numbers: Leave Unlocalized"));
        const QLocale locale;
        style.grouping = defaults.boolForKey(QStringLiteral("Numbers: Use Thousands Separator"));
        style.decimalSeparator = unlocalized ? QStringLiteral(".") : locale.decimalPoint();
        style.groupSeparator = unlocalized ? QStringLiteral(",") : locale.groupSeparator();
        style.valid = true;
    }
    return style;
}

// Rounds the decimal digits of the value's shortest text half up, so that 1.25 gives
// 1.3 and 999.999 gives 1000.0 with one fraction digit, as decimal formatters do.
QString roundedDigits(double magnitude, int fractionDigits, QString* fraction)
{
    // Rounding works on the shortest text that reads back as the same double: 1.15, stored
    // slightly below that value, still gives 1.2 at one digit.
    QString text = QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    QString digits = point < 0 ? QString() : text.mid(point + 1);
    if (digits.size() > fractionDigits) {
        const bool roundUp = digits.at(fractionDigits) >= QLatin1Char('5');
        digits.truncate(fractionDigits);
        if (roundUp) {
            // Whole part and kept digits are incremented as one number, so that a carry can cross
            // the point: 9.96 at one digit gives 99, then 00, then 100 after the prepend, split
            // again into 10 and 0.
            QString all = whole + digits;
            qsizetype i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all[i] == QLatin1Char('9')) {
                    all[i] = QLatin1Char('0');
                } else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            whole = all.left(all.size() - fractionDigits);
            digits = all.right(fractionDigits);
        }
    }
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    *fraction = digits;
    return whole;
}

} // namespace

void invalidateNumberFormatter()
{
    sharedStyle().valid = false;
}

QString stringWithDouble(double value, int numberOfFractionDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+\u221e") : QStringLiteral("-\u221e");
    int digits = numberOfFractionDigits;
    if (digits < 0) {
        // A stored 0 counts as a choice and shows whole numbers; a missing or negative setting
        // falls back to the rule below.
        const ZRValue setting = ZRUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Numbers: Fraction Digits"));
        if (!setting.isNil() && setting.intValue() >= 0)
            digits = setting.intValue();
        else
            digits = value < 10.0 ? 2 : 1;
    }
    const NumberStyle& style = sharedStyle();
    QString fraction;
    QString whole = roundedDigits(std::fabs(value), digits, &fraction);
    // At two digits -0.004 leaves the whole part 0 and no fraction, so it is shown as 0 without a
    // minus sign.
    const bool roundsToZero = fraction.isEmpty() && whole.count(QLatin1Char('0')) == whole.size();
    // Separators go in from the right, so that the positions still to come do not shift: 1234567
    // gets them at 4, then at 1.
    if (style.grouping)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, style.groupSeparator);
    QString text = whole;
    if (!fraction.isEmpty())
        text += style.decimalSeparator + fraction;
    if (value < 0 && !roundsToZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString stringWithNumber(const ZRValue& number, int numberOfFractionDigits)
{
    if (number.isNil())
        return QString(QLatin1String(""));
    return stringWithDouble(number.doubleValue(), numberOfFractionDigits);
}

QString partialFileSizeDescriptionWithBytesCount(quint64 bytesCount, quint64 overallBytesCount)
{
    if (bytesCount == 0)
        return QStringLiteral("-");
    static const char* const units[] = {" Bytes", " KB", " MB", " GB", " TB", " PB", " EB", " ZB", " YB"};
    quint64 multiplier = 1;
    const quint64 exponent = ZRLogSizeExponentFromBytesCount(bytesCount, &multiplier);
    const double value = double(bytesCount) / double(multiplier);
    // Precision grows with the unit: one fraction digit up to MB, two for GB, three for TB.
    const QString text = stringWithDouble(value, exponent > 2 ? int(exponent) - 1 : 1);
    if (overallBytesCount != 0 && ZRLogSizeExponentFromBytesCount(overallBytesCount) == exponent)
        return text;
    return text + ZRLocalizedString(units[exponent]);
}

QString fileSizeDescriptionWithBytesCount(quint64 bytesCount)
{
    return partialFileSizeDescriptionWithBytesCount(bytesCount, 0);
}

quint64 totalFileSizeAtPath(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink())
        return 0;
    if (item.isSymLink())
        return 0;
    if (!item.isDir())
        return quint64(qMax<qint64>(0, item.size()));
    quint64 total = 0;
    // Without the flag for following links the walk does not enter linked folders, so it cannot
    // run in circles or count outside the tree; links to files are dropped in the loop.
    QDirIterator walk(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        if (entry.isFile() && !entry.isSymLink())
            total += quint64(qMax<qint64>(0, entry.size()));
    }
    return total;
}

} // namespace ZRFileSize
