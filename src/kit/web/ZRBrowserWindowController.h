#pragma once

#include "kit/web/ZRBrowserWindowSearchFieldEditor.h"
#include "platform/gui/ZRWebPage.h"

#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QProgressBar>
#include <QToolButton>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

class QAction;
class QScreen;
class QVBoxLayout;

// Shows one web page (from a URL or given as HTML text) in a window of its own,
// made on demand: the page fills the window below a toolbar with back/forward
// buttons, a loading indicator sits over the page while it loads, a find bar can
// be shown above the page, the text can be zoomed, the page's script alerts and
// confirmations become alerts, and the context menu keeps only harmless commands.
//
// The navigation policy keeps local HTML pages of the window's own folder in the
// window and hands the user's link clicks to web and mail addresses to the desktop;
// everything else is ignored. A subclass changes the behaviour through the hook
// operations (the help viewer is one). Main thread only.
class ZRBrowserWindowController : public QObject, public ZRWebPageDelegate {
    Q_OBJECT
public:
    explicit ZRBrowserWindowController(QObject* parent = nullptr);
    ~ZRBrowserWindowController() override;

    // Toolbar item identifiers.
    static const QString kNavigateItemIdentifier;      // "Navigate"
    static const QString kTitleItemIdentifier;         // "Title"
    static const QString kSpaceItemIdentifier;         // a fixed gap
    static const QString kFlexibleSpaceItemIdentifier; // a gap that takes the free width
    // Height of the find bar above the page.
    static constexpr int kSearchContainerHeight = 31;

    // Deletes every browser window with its page, and what waits for deletion.
    // Web pages must go before the application object begins to go (the web
    // engine's profile refuses to outlive them, and the engine's views cannot be
    // deleted once it has): the application calls this when its event loop ends.
    static void releaseAllWindows();

    // --- Showing content ---

    // Populates the window and brings it to the front; false when populating fails.
    bool showHTMLContent(const QString& html, const QUrl& url, const QString& windowTitle);
    // Makes the window when needed (a shown one stops its load first) and starts
    // loading the HTML text (with the URL as base) or the URL. False only when both
    // are absent.
    bool populateWithHTMLContent(const QString& html, const QUrl& url, const QString& windowTitle);

    // --- Hooks ---

    virtual Qt::WindowFlags windowStyleMask() const;
    virtual QSize windowMinimumContentSize() const;
    virtual QSize windowDefaultContentSizeForScreen(QScreen* screen) const;
    virtual bool windowSavesFrame() const { return true; }
    // Null: the primary screen.
    virtual QScreen* preferredScreen() const { return nullptr; }
    virtual bool displaysSpinnerWhileLoading() const { return true; }
    virtual bool allowsToolbarNavigation() const { return true; }
    virtual bool allowsSearch() const { return allowsToolbarNavigation(); }
    virtual int toolbarTitlePaddingLeft() const { return 0; }
    virtual int toolbarTitlePaddingRight() const { return 0; }
    virtual QStringList searchSuggestionsForQuery(const QString& query) { return {}; }
    virtual void selectSearchSuggestion(const QString& suggestion) {}
    virtual QSet<QString> acceptableFileURLExtensions() const;
    virtual QSet<QString> acceptableExternalURLSchemes() const;
    // The folder whose local pages load in the window (at any depth); the folder of
    // the local page or base URL the window was last populated with. Empty: no
    // local page loads by a link.
    virtual QString acceptableFileURLFolder() const { return m_contentFolder; }
    virtual QWebEngineHttpRequest requestWithURL(const QUrl& url) const { return QWebEngineHttpRequest(url); }

    // --- Toolbar ---

    virtual QStringList toolbarAllowedItemIdentifiers() const;
    virtual QStringList toolbarDefaultItemIdentifiers() const;
    // The view of the item (its tool tip is the item's label); null for the gaps
    // and identifiers without content.
    virtual QWidget* toolbarItemForItemIdentifier(const QString& identifier);
    // Whether windows here can hide their title behind the toolbar's title item;
    // window managers draw the title themselves, so they cannot.
    static bool windowsCanHideTheirTitle() { return false; }

    // --- Actions ---

    void zoomIn();
    void zoomOut();
    bool canMakeTextLarger() const;
    bool canMakeTextSmaller() const;
    // Shows or hides the find bar; false without a page, or when search is not allowed.
    bool showSearchField(bool show);
    void hideSearchField() { showSearchField(false); }
    // The search field's action: finds its text in the page (beeps when not found).
    void performSearch();
    // The Find commands; the sender's "tag" property is the tag (1 when it has none).
    void performTextFinderAction(QObject* sender);
    // 1 shows the find bar, 2 finds the next match of the find text, 3 the previous.
    void performTextFinderActionWithTag(int tag);
    // Forward for segment 1, back otherwise.
    void navigate(int selectedSegment);
    void enableSpinner(bool enable);
    // Menu items name their action by objectName ("zoomIn", "zoomOut",
    // "performTextFinderAction", with the tag in the "tag" property).
    bool validateMenuItem(QAction* item) const;

    // --- Window and page events ---

    // Closing the window ends it and drops its views; answers whether it may close.
    virtual bool windowShouldClose(QWidget* window);
    virtual void webViewDidStartProvisionalLoadForFrame();
    virtual void webViewDidFinishLoadForFrame();
    virtual void webViewDidFailLoadForFrame();
    virtual void webViewDidReceiveTitle(const QString& title);
    // The search field's text changed (written to the find text, suggestions asked).
    void controlTextDidChange();
    // The items of the page's context menu, from the engine's items.
    virtual QList<QAction*> webViewContextMenuItemsForElement(const QList<QAction*>& defaultMenuItems);

    // ZRWebPageDelegate.
    bool decidePolicyForNavigationAction(ZRWebPage* page, const ZRWebNavigationAction& action) override;
    void runJavaScriptAlertPanelWithMessage(ZRWebPage* page, const QString& message) override;
    bool runJavaScriptConfirmPanelWithMessage(ZRWebPage* page, const QString& message) override;

    // --- Accessors ---

    QMainWindow* window() const { return m_window; }
    QWebEngineView* webView() const { return m_webView; }
    ZRWebPage* webPage() const;
    QWidget* navigator() const { return m_navigator; }
    QProgressBar* spinner() const { return m_spinner; }
    QLineEdit* searchField() const { return m_searchField; }
    ZRBrowserWindowSearchFieldEditor* searchFieldEditor() const { return m_searchFieldEditor; }
    QIcon toolbarTitleIcon() const { return m_toolbarTitleIcon; }
    void setToolbarTitleIcon(const QIcon& icon) { m_toolbarTitleIcon = icon; }
    // The window's content below the toolbar: the bars above the page and the page.
    QWidget* contentView() const { return m_contentView; }
    QVBoxLayout* contentLayout() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the URL is a local page of the acceptable folder with an acceptable
    // extension (whole path components; links and "..") are resolved first).
    bool isAcceptableFileURL(const QUrl& url) const;
    // Whether the path lies inside the folder or is the folder.
    static bool isPathInsideFolder(const QString& path, const QString& folder);

private:
    void makeWindow(const QString& windowTitle);
    void makeWebView();
    void makeToolbar(const QString& windowTitle);
    QWidget* makeNavigator();
    QWidget* makeTitleItem();
    void placeSpinner();
    void updateNavigator();
    void showContextMenu(const QPoint& position);
    void saveFrame();
    void findInPage(const QString& text, bool backwards);
    QString frameName() const;

    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_contentView;
    QPointer<QWebEngineView> m_webView;
    QPointer<QWidget> m_navigator;
    QPointer<QToolButton> m_backButton;
    QPointer<QToolButton> m_forwardButton;
    QPointer<QProgressBar> m_spinner;
    QPointer<QLineEdit> m_searchField;
    QPointer<ZRBrowserWindowSearchFieldEditor> m_searchFieldEditor;
    QIcon m_toolbarTitleIcon;
    QString m_contentFolder;
    QString m_windowTitle;
};
