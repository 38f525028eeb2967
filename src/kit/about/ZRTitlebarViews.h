#pragma once

#include <QPointer>
#include <QSize>

class QWidget;

// Small views at the right end of a window's title area (the top edge of its
// content: window managers draw the title bar itself). Each view sits in an
// accessory container of its size plus the padding, which keeps to the window's
// top right corner when the window is resized.

// A view that sits elsewhere is taken out first. With a size narrower than 0.1
// points the view keeps the size it wants. A null view does nothing.
void addTitlebarView(QWidget* window, QWidget* view, const QSize& size, const QSize& padding);
void addTitlebarView(QWidget* window, QWidget* view, const QSize& padding);
// Removes the view and its container and clears the pointer; null does nothing.
void removeAndDereferenceTitlebarView(QPointer<QWidget>* view);
// The accessory container that holds the view in the window, or null.
QWidget* titlebarAccessoryViewControllerForView(QWidget* window, QWidget* view);
