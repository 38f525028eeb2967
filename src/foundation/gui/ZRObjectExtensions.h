#pragma once

// On and off states of buttons and menu items. A tri-state check box in its
// partial (mixed) state is neither on nor off.

class QAbstractButton;
class QAction;

void setOnState(QAbstractButton* button, bool flag);  // on for true, off for false
void setOffState(QAbstractButton* button, bool flag); // off for true, on for false
bool isStateOnState(const QAbstractButton* button);
bool isStateOffState(const QAbstractButton* button);

void setOnState(QAction* item, bool flag);
void setOffState(QAction* item, bool flag);
bool isStateOnState(const QAction* item);
bool isStateOffState(const QAction* item);
