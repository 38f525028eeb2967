/*
 * Copies one criterion from the record into its widgets and back. Both directions do nothing to
 * the widgets unless the set is complete, and both go through the codes of the pop-ups rather than
 * their row positions, so rows can be reordered without changing stored records.
 */
#include "metadata/smarteditor/ZRSmartCriterionControls.h"

#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "metadata/smarteditor/ZRSmartPlaylistChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

bool ZRSmartCriterionControls::isComplete() const
{
    return enabledSwitch && action && (field || rating);
}

void ZRSmartCriterionControls::show(const ZRSmartCriteriaRecord::Criterion& criterion) const
{
    if (!isComplete())
        return;
    enabledSwitch->setChecked(criterion.enabled);
    ZRSmartPlaylistChoices::select(action, criterion.action);
    if (field)
        field->setText(criterion.value.isString() ? criterion.value.toString()
                                                  : QString::number(criterion.value.longLongValue()));
    if (rating)
        rating->setRating(criterion.value.intValue());
    if (unit)
        ZRSmartPlaylistChoices::select(unit, criterion.unit);
}

ZRSmartCriteriaRecord::Criterion ZRSmartCriterionControls::read(bool textValue) const
{
    ZRSmartCriteriaRecord::Criterion criterion;
    // An incomplete set reads as a criterion that is off, with action 0 and no value.
    if (!isComplete())
        return criterion;
    criterion.enabled = enabledSwitch->isChecked();
    criterion.action = ZRSmartPlaylistChoices::selectedCode(action);
    // The rating view takes precedence over a field. Otherwise textValue decides: "12" stays text
    // for a name and becomes the number 12 for a period.
    if (rating)
        criterion.value = qint64(rating->rating());
    else if (textValue)
        criterion.value = field->text().isNull() ? QStringLiteral("") : field->text(); // an empty text, not none
    else
        criterion.value = ZRStringConversion::longLongValue(field->text());
    criterion.unit = unit ? ZRSmartPlaylistChoices::selectedCode(unit) : 0;
    return criterion;
}
