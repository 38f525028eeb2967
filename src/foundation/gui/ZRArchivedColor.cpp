/*
 * Converts a colour to an archived dictionary of four numbers and back. Both directions share the
 * key constants below, so a change to a key makes colours saved earlier read as the fallback.
 */
#include "foundation/gui/ZRArchivedColor.h"

#include "platform/values/ZRValue.h"

#include <algorithm>

namespace {
const QString kRed = QStringLiteral("Red");
const QString kGreen = QStringLiteral("Green");
const QString kBlue = QStringLiteral("Blue");
const QString kAlpha = QStringLiteral("Alpha");
} // namespace

QByteArray ZRArchivedColorData(const QColor& color)
{
    ZRDictionary record = ZRDictionary::create();
    record.setDouble(color.redF(), kRed);
    record.setDouble(color.greenF(), kGreen);
    record.setDouble(color.blueF(), kBlue);
    record.setDouble(color.alphaF(), kAlpha);
    return ZRArchiving::archivedData(record);
}

QColor ZRColorFromArchivedData(const QByteArray& data, const QColor& fallback)
{
    const ZRDictionary record = ZRArchiving::unarchivedValue(data).toDictionary();
    if (record.isNil())
        return fallback;
    float components[4];
    // The order must match the arguments of fromRgbF below.
    const QString* keys[4] { &kRed, &kGreen, &kBlue, &kAlpha };
    for (int index = 0; index < 4; ++index) {
        // One missing or non-numeric component rejects the whole record, so stored and default
        // parts are never mixed.
        if (!record.objectForKey(*keys[index]).isNumber())
            return fallback;
        // Stored numbers outside the range are limited, for example 1.2 to 1.0.
        components[index] = float(std::clamp(record.doubleForKey(*keys[index]), 0.0, 1.0));
    }
    return QColor::fromRgbF(components[0], components[1], components[2], components[3]);
}
