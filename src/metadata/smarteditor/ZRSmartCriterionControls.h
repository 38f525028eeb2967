#pragma once

#include "metadata/smarteditor/ZRSmartCriteriaRecord.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class ZRRatingView;

// The controls of one fixed criterion of the smart playlist editor: its check box,
// its action pop-up, its value (a text field, or the rating view) and, for the
// duration and the dates, its unit pop-up. The pop-ups keep the codes as their
// items' data. Controls a criterion does not have are null.
struct ZRSmartCriterionControls {
    QCheckBox* enabledSwitch = nullptr;
    QComboBox* action = nullptr;
    QLineEdit* field = nullptr;
    ZRRatingView* rating = nullptr;
    QComboBox* unit = nullptr;

    // Whether every control the criterion has is there (the interface file made them).
    bool isComplete() const;
    void show(const ZRSmartCriteriaRecord::Criterion& criterion) const;
    // The criterion as the controls show it: the field's text for a text
    // criterion, else its leading integer (0 without one), or the rating.
    ZRSmartCriteriaRecord::Criterion read(bool textValue) const;
};
