#pragma once

#include <QWidget>

// A background strip drawn like a menu bar: a light vertical gradient over the
// whole view. Inside a menu (as an item's view) it draws a faint shadow gradient
// instead, and nothing in dark mode.
class ZRMenuBarView : public QWidget {
    Q_OBJECT
public:
    explicit ZRMenuBarView(QWidget* parent = nullptr);

protected:
    // Draws the whole view; a border is a thin line along the bottom edge, half a
    // point tall on high-resolution screens.
    void drawMenuBarViewWithBorder(QPainter& painter, bool border);
    void paintEvent(QPaintEvent* event) override;
};

// The strip with its line along the bottom edge.
class ZRBorderedMenuBarView : public ZRMenuBarView {
    Q_OBJECT
public:
    explicit ZRBorderedMenuBarView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
