#pragma once

#include "browser/controls/ZRRatingCell.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class ZROnStateViaActionSwitch;

// A rating control of its own (the info editor, the smart playlist editor): the
// stars follow the mouse until the button is released, and Ctrl with one of 0 to 5
// sets that rating. Each change also ticks the switch beside it.
class ZRRatingView : public QWidget {
    Q_OBJECT
public:
    explicit ZRRatingView(QWidget* parent = nullptr);

    ZRRatingCell& ratingCell() { return m_cell; }
    int rating() const { return m_cell.value(); }
    void setRating(int rating);
    ZROnStateViaActionSwitch* onStateSwitch() const { return m_onStateSwitch; }
    void setOnStateSwitch(ZROnStateViaActionSwitch* onStateSwitch) { m_onStateSwitch = onStateSwitch; }

    // Ctrl and exactly one of "012345": ticks the switch, sets that rating and
    // answers true; anything else answers false.
    bool performKeyEquivalent(QKeyEvent* event);

signals:
    void ratingChanged(int rating);

protected:
    void changeRating();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ZRRatingCell m_cell;
    QPointer<ZROnStateViaActionSwitch> m_onStateSwitch;
};
