#pragma once

#include <QWidget>

// A flat grey background that turns dark inside the player windows; less than two
// points tall it is a light separator line.
class ZRGrayView : public QWidget {
    Q_OBJECT
public:
    explicit ZRGrayView(QWidget* parent = nullptr);

    // Whether the view draws dark: inside a player window (class ZRPlayerWindow).
    virtual bool isDark() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
