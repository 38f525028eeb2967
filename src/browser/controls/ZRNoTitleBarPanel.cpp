/*
 * Makes a frameless tool window whose look and closing behaviour are fixed in the constructor.
 */
#include "browser/controls/ZRNoTitleBarPanel.h"

#include <QPalette>

ZRNoTitleBarPanel::ZRNoTitleBarPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(true);
    // Start from the current palette so that only the Window role changes.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::darkGray);
    setPalette(dark);
}
