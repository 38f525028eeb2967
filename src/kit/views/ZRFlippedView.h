#pragma once

#include <QWidget>

// A plain view whose coordinates grow downwards, the base of the browser's grid
// and tiles. Every Qt view draws that way; the answer tells code that also
// handles views with upward coordinates which of the two it holds.
class ZRFlippedView : public QWidget {
    Q_OBJECT
public:
    explicit ZRFlippedView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }
};
