/*
 * Turns a mouse press into a jump to one end of the attached slider.
 */
#include "kit/slider/ZRSliderExtremeView.h"

#include <QMouseEvent>

void ZRSliderExtremeView::mousePressEvent(QMouseEvent* event)
{
    // Accepted before the checks, so a press without a usable slider does not travel on to the
    // parent.
    event->accept();
    if (!m_slider || !m_slider->isEnabled())
        return;
    m_slider->triggerAction(m_tag > 0 ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
}
