#pragma once

#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QSize>

class QWidget;

// Views laid out by frames. A view placed with a frame keeps it until its superview
// changes size; then its autoresizing mask says which of its margins and which of
// its dimensions take up the change, as the springs and struts of the original
// interface files did. The code that moves views by computed amounts (hiding the
// library pane, making room for the playback controls) relies on exactly this.
//
// Coordinates are Qt's: y grows downwards. A view without a flexible part keeps its
// distance to the superview's top-left corner; one that must stay at the bottom
// has a flexible top margin.
enum ZRAutoresizingFlag : unsigned {
    ZRViewNotSizable = 0,
    ZRViewFlexibleLeftMargin = 1u << 0,
    ZRViewFlexibleWidth = 1u << 1,
    ZRViewFlexibleRightMargin = 1u << 2,
    ZRViewFlexibleTopMargin = 1u << 3,
    ZRViewFlexibleHeight = 1u << 4,
    ZRViewFlexibleBottomMargin = 1u << 5,
};
using ZRAutoresizingMask = unsigned;

// Gives the view its mask; from then on it follows its superview's size changes
// (also after it moves to another superview). Only views with a mask are moved.
void setAutoresizingMask(QWidget* view, ZRAutoresizingMask mask);
// The view's mask (ZRViewNotSizable for a view without one).
ZRAutoresizingMask autoresizingMask(const QWidget* view);
bool hasAutoresizingMask(const QWidget* view);
// Places the view at the frame (in its superview's coordinates; a window's is its
// content's place on the screen), with the mask or keeping its mask. The subviews
// of a view that is not on screen (a hidden window's, also through the window's
// layout) follow at once, not only when it is shown, and before the view's own
// resize handling sees the change.
void setFrame(QWidget* view, const QRect& frame, ZRAutoresizingMask mask);
void setFrame(QWidget* view, const QRect& frame);
// Resizes a window (or any view) so that its subviews follow at once, also while it
// is hidden.
void setFrameSize(QWidget* window, const QSize& size);
// A window's outer frame (title bar and borders included, as the screen's available
// area counts them) against its geometry, the content alone.
QMargins windowFrameMargins(const QWidget* window);
// Gives the window the outer frame, through setFrame.
void setWindowFrame(QWidget* window, const QRect& frame);

// The frame after the superview's size went from oldSize to newSize: on each axis
// the flexible parts (margins and size) share the change in proportion to their
// present lengths, or equally when those are all zero; without a flexible part the
// view keeps its leading margin and its size. Sizes never go below zero.
QRectF autoresizedFrame(const QRectF& frame, ZRAutoresizingMask mask, const QSize& oldSize, const QSize& newSize);
