#include "browser/controls/ZRTabSegmentedControl.h"

#include <QStackedWidget>

ZRTabSegmentedControl::ZRTabSegmentedControl(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(false);
    connect(this, &QTabBar::currentChanged, this, &ZRTabSegmentedControl::selectTab);
}

void ZRTabSegmentedControl::setSelectedSegment(int segment)
{
    setCurrentIndex(segment);
    selectTab(currentIndex());
}

void ZRTabSegmentedControl::selectTab(int index)
{
    // Only a page that exists: a control with more segments than pages leaves the
    // view as it is.
    if (m_tabView && index >= 0 && index < m_tabView->count())
        m_tabView->setCurrentIndex(index);
}
