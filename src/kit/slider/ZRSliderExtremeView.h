#pragma once

#include <QLabel>
#include <QPointer>
#include <QSlider>

// A small image at one end of a slider: a click jumps the slider to its maximum
// (tag above 0) or its minimum (any other tag) and sends the slider's action (its
// actionTriggered signal) once. A disabled slider ignores it.
class ZRSliderExtremeView : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    using QLabel::QLabel;

    QSlider* slider() const { return m_slider; }
    void setSlider(QSlider* slider) { m_slider = slider; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QSlider> m_slider;
    int m_tag = 0;
};
