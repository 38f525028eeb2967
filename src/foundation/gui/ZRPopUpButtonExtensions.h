#pragma once

#include <QString>

class QComboBox;

// Extensions of pop-up buttons (combo boxes). Main thread only.

// The index of the first item whose represented object (its item data) is a
// record holding the string under the key: a ZRValue record, a QVariantMap or a
// QVariantHash. -1 when none does, for a null string or key, or without items.
int indexOfItemWithRepresentedDictionaryWithString(const QComboBox* button, const QString& string, const QString& key);

// Sizes the button to its selected item rather than to its widest one; a button
// whose items are all very short is sized to fit them.
void sizeToFitSelectedItem(QComboBox* button);
