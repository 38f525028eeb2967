#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

class QAbstractButton;
class QAction;
class QObject;

// Extensions of menu items. Main thread only.

// The title followed by a suffix in grey, in the menu font of the size. A null title
// keeps the item's title; a null suffix sets the title alone (or changes nothing
// when no title is given).
//
// Qt menus draw an item's title in one colour, so the suffix shows in the menu's
// text colour; plainTitle() and titleSuffix() keep the two parts apart.
void setTitle(QAction* item, const QString& title, const QString& suffix, qreal size);
void setTitleSuffix(QAction* item, const QString& suffix, qreal size);
// The title and the suffix set last (empty for none).
QString plainTitle(const QAction* item);
QString titleSuffix(const QAction* item);

// What the item's action works on (a library item, an info record, a list ID...),
// kept in the action's data; nil when it carries none.
void setRepresentedObject(QAction* item, const ZRValue& object);
ZRValue representedObject(const QAction* item);
// The item's tag (the property "tag"), 0 when it has none.
int tagOfItem(const QObject* item);

// Choosing the item clicks the control; a control with a performClick(QObject*)
// request of its own (the context buttons) gets that request instead.
void setTargetControl(QAction* item, QAbstractButton* control);
QAbstractButton* targetControl(const QAction* item);
