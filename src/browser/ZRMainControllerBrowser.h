#pragma once

class QWidget;

// The browser views' part of the application controller: the views of the main
// window's browser that the controller holds.
//
// Still to come with the browser views: the group view with its tiles and hover
// previews (`ZRGroupView`, `ZRPreviewView`, `ZRMoviePreviewView`), the group list
// table (`ZRGroupTableView`) and the split handle between library and browser.
// Their operations (`tileWithLeftWidthUserDefault`, `leftColumnAutoSaveName`,
// `storeTableColumns`, `restoreTableColumns`, `visibleTableColumnsUserDefaultsKey`,
// `playPreviewMovieAfterDelay`) belong to those view classes, not to the controller.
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

    QWidget* m_groupView = nullptr;
    QWidget* m_groupList = nullptr;
    QWidget* m_mainWindowSolomon = nullptr;
};
