#pragma once

#include <QList>
#include <QString>

// The controls of the preferences window and the settings they show. Every
// control is filled once, when the window first loads, and stores its setting at
// once when the user changes it; what a change does besides storing is the
// controller's (ZRMainControllerPreferences.cpp).
enum class ZRPreferenceRule {
    OnWhenKey,    // a switch that is on exactly when the boolean key is YES
    OnWhenNotKey, // on exactly when the key is NO; a change stores the opposite
    ItemWithTag,  // a pop-up that selects the item tagged with the integer key
    ItemAtIndex,  // a pop-up that selects the item at the index the key holds
    Own,          // shown and stored by the controller's own code
};

struct ZRPreferenceControl {
    QString outlet; // the control's object name
    QString key;    // the user default it shows (empty: none of its own)
    ZRPreferenceRule rule;
};

// The table of the window's controls, in the order of its sections.
const QList<ZRPreferenceControl>& ZRPreferenceControls();
// The row of a control; null for a control without one.
const ZRPreferenceControl* ZRPreferenceControlNamed(const QString& outlet);
