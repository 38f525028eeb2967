#pragma once

#include <QPointer>
#include <QTabBar>

class QStackedWidget;

// A segmented control that switches the pages of a page view: selecting a segment
// also shows the page of the same index, when the view has one.
class ZRTabSegmentedControl : public QTabBar {
    Q_OBJECT
public:
    explicit ZRTabSegmentedControl(QWidget* parent = nullptr);

    QStackedWidget* tabView() const { return m_tabView; }
    void setTabView(QStackedWidget* tabView) { m_tabView = tabView; }
    void setSelectedSegment(int segment);
    // The selected segment, 0 when none.
    int indexOfSelectedItem() const { return currentIndex() < 0 ? 0 : currentIndex(); }

private:
    void selectTab(int index);

    QPointer<QStackedWidget> m_tabView;
};
