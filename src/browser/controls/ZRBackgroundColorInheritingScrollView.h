#pragma once

#include <QPointer>
#include <QScrollArea>

// A scroll view that shows the background colour of another view (its
// `backgroundColorParent`), so that it blends into the panel around it.
class ZRBackgroundColorInheritingScrollView : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    QWidget* backgroundColorParent() const { return m_backgroundColorParent; }
    void setBackgroundColorParent(QWidget* parent);
    // The parent's window colour when there is a parent, else the view's own.
    QColor backgroundColor() const;

private:
    QPointer<QWidget> m_backgroundColorParent;
};
