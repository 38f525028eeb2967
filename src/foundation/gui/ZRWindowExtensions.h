#pragma once

#include <QPointF>
#include <QString>

class QWidget;

// Extensions of windows (top-level widgets), used all over the application.
// Main thread only.

// Freezes the window's content under a snapshot while the interface is rebuilt:
// the first level takes a picture of the content into a borderless window laid
// exactly over it, so that changes beneath stay invisible until the last unfreeze.
// Freezes nest. A window that is not visible answers false and is not frozen; a
// caller unfreezes only after a freeze that answered true. The application's main
// window (class ZRMainWindow) keeps its bottom 20 points out of the snapshot, so
// that its bottom bar stays live.
bool freeze(QWidget* window);
// Leaves one level; the last one removes the snapshot. Without a freeze, nothing.
void unfreeze(QWidget* window);
// How many freezes the window holds (0 when not frozen).
int freezeCount(const QWidget* window);

// Centring as an action: a child window (a tool window with a parent) centres its
// parent instead; sheets and borderless windows stay where they are.
void center(QWidget* window);
// Centres the window on its screen's available area.
void centerWindow(QWidget* window);
// Centres the window only the first time for its frame autosave name (recorded
// in the user default "NSWindow+ZRExtensions Centered <name>"); a window without
// an autosave name is centred on every call.
void centerOnce(QWidget* window);
// The name under which the window's frame is remembered (empty for none).
QString frameAutosaveName(const QWidget* window);
void setFrameAutosaveName(QWidget* window, const QString& name);
// Remembers the window's geometry (content area, "x y width height") in the user
// default "NSWindow Frame <name>".
void saveFrameUsingName(const QWidget* window, const QString& name);
// Gives the window the geometry remembered under the name, moved onto its
// screen's available area when it lies off it; false when none was remembered.
bool setFrameUsingName(QWidget* window, const QString& name);

// Resizes the window at its bottom edge so that the lowest shown subview of the
// view (hidden ones and empty read-only texts skipped) ends `bottomMargin` above the
// window's bottom; differences of 0.1 or less change nothing.
void updateFrameToFitSubviewsOfView(QWidget* window, QWidget* view, qreal bottomMargin);

// Gives the view the keyboard focus only when it lies in this window.
void makeViewFirstResponderIfAppropriate(QWidget* window, QWidget* view);

// A point of the window to screen coordinates and back; (0, 0) without a window.
QPointF deprecatedConvertBaseToScreen(const QWidget* window, const QPointF& point);
QPointF deprecatedConvertScreenToBase(const QWidget* window, const QPointF& point);

// Whether the window's content covers its screen exactly.
bool isFullscreenContentWindow(const QWidget* window);

// Whether clicks on the window fall through to whatever lies below it
// (Qt::WindowTransparentForInput). Changing it keeps a visible window on screen.
bool ignoresMouseEvents(const QWidget* window);
void setIgnoresMouseEvents(QWidget* window, bool ignores);

// Window levels. Qt knows only ordinary windows and windows that stay on top of
// them, so every level above the normal one keeps the window on top; the level
// itself is remembered for whoever asks.
constexpr int ZRNormalWindowLevel = 0;
constexpr int ZRFloatingWindowLevel = 3;
constexpr int ZRScreenSaverWindowLevel = 1000;
int level(const QWidget* window);
void setLevel(QWidget* window, int level);

// Shows the window and raises it above the others; it also becomes the active
// window unless it cannot take the focus (Qt::WindowDoesNotAcceptFocus or shown
// without activating).
void orderFront(QWidget* window);
