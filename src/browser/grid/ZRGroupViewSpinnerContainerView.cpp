/*
 * Lets mouse events pass through the container to what lies beneath it.
 */
#include "browser/grid/ZRGroupViewSpinnerContainerView.h"

ZRGroupViewSpinnerContainerView::ZRGroupViewSpinnerContainerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
