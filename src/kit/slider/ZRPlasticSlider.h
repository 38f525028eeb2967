#pragma once

#include "kit/slider/ZRPlasticSliderCell.h"

#include <QSlider>

#include <memory>

// A horizontal slider drawn by its plastic cell (ZRPlasticSliderCell, or the
// knobless ZRKnoblessPlasticSliderCell for a value the user cannot drag). A press
// on the track moves the knob under the pointer and drags it from there.
class ZRPlasticSlider : public QSlider {
    Q_OBJECT
public:
    explicit ZRPlasticSlider(QWidget* parent = nullptr);
    ~ZRPlasticSlider() override;

    ZRPlasticSliderCell* cell() const { return m_cell.get(); }
    // Takes the cell and makes itself its control view.
    void setCell(std::unique_ptr<ZRPlasticSliderCell> cell);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<ZRPlasticSliderCell> m_cell;
};
