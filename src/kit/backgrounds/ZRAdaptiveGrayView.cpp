/*
 * Once a delegate is set, its answer replaces the inherited player window test, even when it is
 * false.
 */
#include "kit/backgrounds/ZRAdaptiveGrayView.h"

ZRAdaptiveGrayView::ZRAdaptiveGrayView(QWidget* parent)
    : ZRGrayView(parent)
{
}

bool ZRAdaptiveGrayView::isDark() const
{
    return m_interfaceDelegate ? m_interfaceDelegate() : ZRGrayView::isDark();
}
