#pragma once

#include <QWidget>

// The view a player window shows its movie in (it holds the main movie view and,
// while shown, nothing else). Without a movie it draws the stage colour and the
// name of what is selected. In the dedicated window whose frame can vanish, an
// empty container stands in the window for the real one (which lives in a child
// window) and hands its clicks on to the movie view.
class ZRPlayerContainerView : public QWidget {
    Q_OBJECT
public:
    explicit ZRPlayerContainerView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The strip at the bottom of a player window behind the status line.
class ZRPlayerWindowFooterView : public QWidget {
    Q_OBJECT
public:
    explicit ZRPlayerWindowFooterView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
