#pragma once

#include <QWidget>

// Holds the grid's spinner so that the two show and hide together; it draws
// nothing itself.
class ZRGroupViewSpinnerContainerView : public QWidget {
    Q_OBJECT
public:
    explicit ZRGroupViewSpinnerContainerView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override {}
};
