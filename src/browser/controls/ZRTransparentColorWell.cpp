/*
 * Edits the well's colour live through one dialog shared by the wells. activate() configures the
 * dialog and then connects to it, setColor() takes each change, and deactivate() cuts the
 * connection once the dialog finishes.
 */
#include "browser/controls/ZRTransparentColorWell.h"

#include <QColorDialog>
#include <QPainter>

ZRTransparentColorWell::ZRTransparentColorWell(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ZRTransparentColorWell::activate);
}

QColorDialog* ZRTransparentColorWell::sharedColorPanel()
{
    static QColorDialog* panel = new QColorDialog;
    return panel;
}

void ZRTransparentColorWell::activate()
{
    QColorDialog* panel = sharedColorPanel();
    // Without this, activating the well twice would connect it twice and deliver each change
    // twice.
    panel->disconnect(this);
    // The panel offers opacity only to a well that keeps it.
    panel->setOption(QColorDialog::ShowAlphaChannel, takesAlpha());
    panel->setOption(QColorDialog::NoButtons, true);
    // Set before connecting, so that the well does not get its own colour back as a change.
    panel->setCurrentColor(m_color);
    m_panel = panel;
    connect(panel, &QColorDialog::currentColorChanged, this, &ZRTransparentColorWell::setColor);
    connect(panel, &QDialog::finished, this, &ZRTransparentColorWell::deactivate);
    panel->show();
}

void ZRTransparentColorWell::deactivate()
{
    if (m_panel)
        m_panel->disconnect(this);
    m_panel = nullptr;
}

void ZRTransparentColorWell::setColor(const QColor& color)
{
    // A colour from a panel set for the other kind of well is not for this one.
    if (isActive() && m_panel->testOption(QColorDialog::ShowAlphaChannel) != takesAlpha())
        return;
    QColor kept = color;
    if (!takesAlpha())
        kept.setAlphaF(1.0);
    // Compared after the alpha is dropped, so a change of opacity alone emits nothing from an
    // opaque well.
    if (kept == m_color)
        return;
    m_color = kept;
    update();
    emit colorChanged(m_color);
}

void ZRTransparentColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    painter.fillRect(swatch, Qt::white);
    // Two opposite quarters in gray make a checkerboard that shows through a translucent colour.
    painter.fillRect(QRect(swatch.topLeft(), swatch.size() / 2), Qt::lightGray);
    painter.fillRect(QRect(swatch.center(), swatch.size() / 2), Qt::lightGray);
    painter.fillRect(swatch, m_color);
}
