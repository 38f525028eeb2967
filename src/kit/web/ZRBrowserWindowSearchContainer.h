#pragma once

#include <QWidget>

// The find bar of the browser window: an opaque strip, white at the top fading
// to a very light grey, with a light grey line along its bottom edge.
class ZRBrowserWindowSearchContainer : public QWidget {
    Q_OBJECT
public:
    explicit ZRBrowserWindowSearchContainer(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
