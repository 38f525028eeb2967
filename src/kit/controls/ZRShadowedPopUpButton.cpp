/*
 * Draws a combo box through the shared shadow routine, with the shadow its tag selects; a changed
 * tag asks for a repaint.
 */
#include "kit/controls/ZRShadowedPopUpButton.h"

#include "kit/controls/ZRShadowedTextField.h"

#include <QPainter>
#include <QStyleOptionComboBox>

void ZRShadowedPopUpButton::setTag(int tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    update();
}

void ZRShadowedPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ZRShadowedTextField::drawWithShadow(painter, rect(), ZRShadowedTextField::shadowForTag(m_tag), [this](QPainter& p) {
        // What the combo box draws itself: the frame and arrow, then the label.
        QStyleOptionComboBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &p, this);
        // The label comes second so that it lies on top of the frame.
        style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &p, this);
    });
}
