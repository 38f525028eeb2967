/*
 * Copies another view's window colour into the viewport's palette.
 */
#include "browser/controls/ZRBackgroundColorInheritingScrollView.h"

void ZRBackgroundColorInheritingScrollView::setBackgroundColorParent(QWidget* parent)
{
    // Stored first, because backgroundColor() below reads it. The colour is copied at this moment;
    // a null parent brings back the view's own.
    m_backgroundColorParent = parent;
    QPalette shown = viewport()->palette();
    shown.setColor(QPalette::Window, backgroundColor());
    viewport()->setPalette(shown);
    viewport()->setAutoFillBackground(true);
}

QColor ZRBackgroundColorInheritingScrollView::backgroundColor() const
{
    if (m_backgroundColorParent)
        return m_backgroundColorParent->palette().color(QPalette::Window);
    return palette().color(QPalette::Window);
}
