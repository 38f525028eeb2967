/*
 * Passes the parent on to QWidget and adds no drawing.
 */
#include "kit/views/ZRFlippedView.h"

ZRFlippedView::ZRFlippedView(QWidget* parent)
    : QWidget(parent)
{
}
