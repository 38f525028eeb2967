#pragma once

#include "kit/windows/ZRSelfDrawingOverlayWindow.h"
#include "platform/values/ZRValue.h"

#include <QColor>
#include <QFont>

class QScreen;

// The remote interface: a large list over the middle of a screen with which the
// user walks the library from across the room. A title row names the container
// shown, the rows below list its children, the selected row stays on the
// highlighted band in the middle and the list scrolls around it; containers carry
// a ">". One shared window for the whole run, drawn by itself, ignoring the mouse,
// above full-screen windows (it bypasses the window manager). What it shows and
// what the buttons do with it is the controller's business (the remote's
// navigation); only the rows it draws are measured, except for the width, which
// stops measuring once a name is as wide as the screen.
class ZRRemoteInterfaceWindow final : public ZRSelfDrawingOverlayWindow {
    Q_OBJECT
public:
    // The sizes of the list, all from the line height (the design is 148 points of
    // line height for a 100-point font).
    struct ZRMetrics {
        int lineHeight; // made even
        int sideMargin;
        int gap;
        int topInset;
        int cornerRadius;
        int fontSize;
    };
    static ZRMetrics metricsForLineHeight(double lineHeight);

    // The shared window; made on first demand (never with false) and kept.
    static ZRRemoteInterfaceWindow* remoteInterfaceWindowByCreatingIfNecessary(bool create);
    static ZRRemoteInterfaceWindow* remoteInterfaceWindow() { return remoteInterfaceWindowByCreatingIfNecessary(true); }
    // Whether the shared window exists and shows, not fading out to close (it is not
    // made for the question).
    static bool isVisible();
    // Fades the shared window out and closes it, when it exists.
    static void vanishAndClose();

    // "Remote Control Interface Line Height" (76 when unset) and "Remote Control
    // Interface Background Color" (black at alpha 0.7 when unset).
    static double lineHeight();
    static void setLineHeight(double lineHeight);
    static QColor backgroundColor();
    static void setBackgroundColor(const QColor& color);
    // The bold font of the rows for the present line height.
    static QFont rowFont();

    // The frame over the screen (the first one when null) for the items and title:
    // as many line pairs as fit the screen less 50 points on every side, as wide as
    // the widest text, centred. The number of lines (title row included) goes out.
    static QRect frameForScreen(QScreen* screen, const ZRArray& items, const QString& title, int* numberOfLines);
    static QRect frameForScreenFrame(
        const QRect& screenFrame, const ZRArray& items, const QString& title, int* numberOfLines);

    // The rows: the items, their container (nil: the library's top level) and the
    // item selected, found by identity among the items (else the first row).
    void setDisplayedItems(const ZRArray& items, const ZRValue& parent, const ZRValue& previouslySelectedItem);
    ZRArray displayedItems() const { return m_displayedItems; }
    ZRValue displayedItemsParent() const { return m_displayedItemsParent; }
    int numberOfLines() const { return m_numberOfLines; }
    int currentIndex() const { return m_currentIndex; }
    // The item on the highlighted band, or nil.
    ZRValue selectedItem() const;
    // The container's name, or "Movra Library" at the top level.
    QString parentTitle() const;
    // Moves the selection (reversed with "Invert Remote Control Interface"), kept
    // within the rows; false when it did not move.
    bool step(int delta);

    // Sizes the window for its screen and brings it up: opening from its middle
    // unless "Do Not Animate Remote Control Interface", else fading in.
    void showOnScreen(QScreen* screen);
    void sizeToFitForScreen(QScreen* screen, bool animate);
    bool isAnimatingResize() const { return m_isAnimatingResize; }

    void drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view) override;
    void didVanish() override;

private:
    explicit ZRRemoteInterfaceWindow(const QRect& frame);
    void animateToFrame(const QRect& frame);
    void drawRows(QPainter& painter, const QRectF& bounds, const ZRMetrics& metrics);

    ZRArray m_displayedItems;
    ZRValue m_displayedItemsParent;
    int m_numberOfLines = 2;
    int m_currentIndex = 0;
    bool m_isAnimatingResize = false;
};
