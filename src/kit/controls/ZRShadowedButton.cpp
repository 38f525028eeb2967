/*
 * Draws a push button through the shared shadow routine, with the shadow its tag selects; a
 * changed tag asks for a repaint.
 */
#include "kit/controls/ZRShadowedButton.h"

#include "kit/controls/ZRShadowedTextField.h"

#include <QPainter>
#include <QStyleOptionButton>

void ZRShadowedButton::setTag(int tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    update();
}

void ZRShadowedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The style must draw with p, which may paint on an off-screen layer and not on the button.
    ZRShadowedTextField::drawWithShadow(painter, rect(), ZRShadowedTextField::shadowForTag(m_tag), [this](QPainter& p) {
        QStyleOptionButton option;
        initStyleOption(&option);
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
    });
}
