/*
 * Reads and writes the on/off state of buttons and actions. The setters all go through the two
 * setState overloads and the button queries through stateOf. A null control is left alone by the
 * setters and is neither on nor off to the queries.
 */
#include "foundation/gui/ZRObjectExtensions.h"

#include <QAction>
#include <QCheckBox>

namespace {

// 0 off, 1 on, -1 mixed, as the original's integer states.
int stateOf(const QAbstractButton* button)
{
    // A check box is asked for its checkState() because isChecked() is also true for the partial
    // state, which would make a mixed box count as on.
    if (auto* box = qobject_cast<const QCheckBox*>(button)) {
        switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return -1;
        default: return 0;
        }
    }
    return button->isChecked() ? 1 : 0;
}

void setState(QAbstractButton* button, bool on)
{
    if (!button)
        return;
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // Must come first: setChecked() has no effect on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(on);
}

void setState(QAction* item, bool on)
{
    if (!item)
        return;
    item->setCheckable(true);
    item->setChecked(on);
}

} // namespace

void setOnState(QAbstractButton* button, bool flag) { setState(button, flag); }
void setOffState(QAbstractButton* button, bool flag) { setState(button, !flag); }
bool isStateOnState(const QAbstractButton* button) { return button && stateOf(button) == 1; }
bool isStateOffState(const QAbstractButton* button) { return button && stateOf(button) == 0; }

void setOnState(QAction* item, bool flag) { setState(item, flag); }
void setOffState(QAction* item, bool flag) { setState(item, !flag); }
bool isStateOnState(const QAction* item) { return item && item->isChecked(); }
bool isStateOffState(const QAction* item) { return item && !item->isChecked(); }
