#include "kit/controls/ZRClickButtonTextField.h"

#include <QMouseEvent>

ZRClickButtonTextField::ZRClickButtonTextField(QWidget* parent)
    : ZRClickButtonTextField(QString(), parent)
{
}

ZRClickButtonTextField::ZRClickButtonTextField(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void ZRClickButtonTextField::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_clickButton || !m_clickButton->isEnabled())
        return;
    // As if the user had clicked the button: it shows pressed for a moment, then
    // changes its state and sends its action.
    m_clickButton->animateClick();
}
