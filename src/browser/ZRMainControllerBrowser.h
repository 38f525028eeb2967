#pragma once

#include <QPointer>
#include <QWidget>

// The browser views' part of the application controller: the views of the main
// window's browser that the controller holds.
//
// The views carry their own operations: the group list (ZRGroupTableView), the
// split handle (ZRSolomonShiftButton) and the group view (ZRGroupView, with browser/grid/)
// with its tiles and hover previews (ZRPreviewView, ZRMoviePreviewView,
// browser/tiles/).
class ZRMainControllerBrowser {
public:
    // The grid of the shown group, or null.
    QWidget* groupView() const { return m_groupView; }
    // The list of the shown group, or null.
    QWidget* groupList() const { return m_groupList; }
    // The split handle between library outline and browser, or null.
    QWidget* mainWindowSolomon() const { return m_mainWindowSolomon; }

protected:
    ZRMainControllerBrowser() = default;
    ~ZRMainControllerBrowser() = default;

    QPointer<QWidget> m_groupView;
    QPointer<QWidget> m_groupList;
    QPointer<QWidget> m_mainWindowSolomon;
};
