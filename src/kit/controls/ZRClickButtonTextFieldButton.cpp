/*
 * Keeps a separate label's text colour in step with the check box's enabled state, both when the
 * label is set and when that state changes.
 */
#include "kit/controls/ZRClickButtonTextFieldButton.h"

#include <QApplication>
#include <QEvent>

void ZRClickButtonTextFieldButton::setTextField(QLabel* field)
{
    m_textField = field;
    updateTextFieldColor();
}

void ZRClickButtonTextFieldButton::changeEvent(QEvent* event)
{
    QCheckBox::changeEvent(event);
    // Qt also sends this event when a parent is enabled or disabled, and isEnabled already gives
    // the new state.
    if (event->type() == QEvent::EnabledChange)
        updateTextFieldColor();
}

void ZRClickButtonTextFieldButton::updateTextFieldColor()
{
    if (!m_textField)
        return;
    // The colour comes from the application's palette, since the label's own may hold a colour set
    // by an earlier call.
    const QPalette standard = QApplication::palette(m_textField);
    const QColor color = isEnabled() ? standard.color(QPalette::Active, QPalette::WindowText)
                                     : standard.color(QPalette::Disabled, QPalette::WindowText);
    QPalette palette = m_textField->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, m_textField->foregroundRole(), color);
    m_textField->setPalette(palette);
    m_textField->update();
}
