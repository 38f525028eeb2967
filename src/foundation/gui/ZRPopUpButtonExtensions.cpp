/*
 * Finds a combo box item by a string inside its item data, and narrows a combo box to its selected
 * item. The lookup reads item data through one helper that copes with several record types, so
 * callers need not know how a record was stored. The sizing measures the item texts itself and
 * learns the width of the button's frame from sizeHint().
 */
#include "foundation/gui/ZRPopUpButtonExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "platform/values/ZRValue.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QVariantHash>
#include <QVariantMap>

#include <algorithm>

namespace {

std::optional<QString> stringInRecord(const QVariant& object, const QString& key)
{
    // The type is compared before converting, because QVariant::toString() would also turn a
    // stored number 5 into "5" and produce a false match.
    auto stringOf = [](const QVariant& value) -> std::optional<QString> {
        if (value.metaType() == QMetaType::fromType<QString>())
            return value.toString();
        return std::nullopt;
    };
    if (object.metaType() == QMetaType::fromType<QVariantMap>())
        return stringOf(object.toMap().value(key));
    if (object.metaType() == QMetaType::fromType<QVariantHash>())
        return stringOf(object.toHash().value(key));
    ZRDictionary record;
    if (object.metaType() == QMetaType::fromType<ZRDictionary>())
        record = object.value<ZRDictionary>();
    else if (object.metaType() == QMetaType::fromType<ZRValue>())
        record = object.value<ZRValue>().toDictionary();
    const ZRValue value = record.objectForKey(key);
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

} // namespace

int indexOfItemWithRepresentedDictionaryWithString(const QComboBox* button, const QString& string, const QString& key)
{
    // Only null is refused here; an empty but non-null string is searched for like any other.
    if (!button || string.isNull() || key.isNull())
        return -1;
    for (int i = 0; i < button->count(); ++i) {
        // An item without such a string gives nullopt, which equals no string.
        if (stringInRecord(button->itemData(i), key) == string)
            return i;
    }
    return -1;
}

void sizeToFitSelectedItem(QComboBox* button)
{
    if (!button)
        return;
    const QFontMetricsF metrics(button->font());
    qreal widestWidth = 1;
    qreal selectedWidth = 1;
    for (int i = 0; i < button->count(); ++i) {
        qreal width = metrics.horizontalAdvance(button->itemText(i));
        if (!button->itemIcon(i).isNull())
            width += button->iconSize().width();
        widestWidth = std::max(widestWidth, width);
        if (i == button->currentIndex())
            selectedWidth = std::max(selectedWidth, width);
    }
    // Without a current item selectedWidth is still 1, so that case ends here too.
    if (button->count() == 0 || widestWidth < 10 || selectedWidth < 10) {
        button->adjustSize();
        return;
    }
    // The natural width fits the widest item; what it adds to that item is the
    // button's own frame and arrow, which the selected item keeps.
    const int naturalWidth = button->sizeHint().width();
    // With a natural width of 150, a widest item of 120 and a selected one of 60, the button
    // becomes 60 + 150 - 120 = 90 wide.
    button->resize(int(std::lround(selectedWidth + naturalWidth - widestWidth)), button->height());
}
