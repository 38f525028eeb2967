#pragma once

#include "kit/help/ZRHelpPageIndex.h"
#include "kit/web/ZRBrowserWindowController.h"
#include "platform/gui/ZRUserInterfaceItemSearch.h"

#include "kit/help/ZRHelpManagerQuickAccessView.h"

#include <QPointer>
#include <QToolButton>

class QMenu;
class ZRHelpManagerDelegate;
struct ZRHelpLink;

// The application's help: the pages of the help folder (docs/help-pages.md),
// shown in a browser window of their own. It indexes the pages once, in the
// background after the first page is shown, fills the window's "Index" menu and
// the quick-access strip above each page from that index, answers the Help menu's
// search and the suggestions of the window's search field, highlights the words a
// search asked for once the page has loaded, and acts on the pages' help links.
//
// There is one help manager per process; closing its window only hides it.
class ZRHelpManager : public ZRBrowserWindowController, public ZRUserInterfaceItemSearchHandler {
    Q_OBJECT
public:
    static ZRHelpManager& helpManager();
    // The help viewer while its page is in the active window (the scale commands
    // zoom the page then), else null.
    static ZRHelpManager* keyHelpViewer();
    ZRHelpManager(const ZRHelpManager&) = delete;
    ZRHelpManager& operator=(const ZRHelpManager&) = delete;

    static QStringList wordsFromString(const QString& text) { return ZRHelpPageIndex::wordsFromString(text); }

    // --- The page index ---

    ZRHelpPageIndex& pageIndex() { return m_index; }
    QHash<QString, QUrl> pageURLsByRelativePath() { return m_index.pageURLsByRelativePath(); }
    ZRArray pageRepresentations() { return m_index.pageRepresentations(); }
    QStringList wordsFromRelativePath(const QString& relativePath, QString* title, QString* index,
        std::optional<QStringList>* quickAccessCategories, ZRArray* anchors)
    {
        return m_index.wordsFromRelativePath(relativePath, title, index, quickAccessCategories, anchors);
    }

    // --- Opening pages ---

    // The fragment includes its "#" (shorter than 2 characters: none). The words are
    // found in the page once it has loaded. False for a path that is no page, or
    // when the window cannot show it.
    bool openPageAtRelativePath(const QString& relativePath, const QString& fragment, const QStringList& highlightWords);
    // "path" or "path#fragment" (split at the last "#").
    bool openPageAtRelativePathWithFragment(const QString& relativePathWithFragment);
    // The page named without its ".html" (null: the first page). Without force a
    // help window that exists is only brought to the front. Logs and beeps on failure.
    bool openPage(const QString& pageName, const QString& fragment, bool force);
    // The Help command: the help window at its first page, or as it was left.
    void help();
    void openPageFromMenuItem(QAction* item);
    // The page shown, or null.
    QString currentRelativePath();
    QString windowTitle();

    ZRHelpManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZRHelpManagerDelegate* delegate) { m_delegate = delegate; }
    QToolButton* indexButton() const { return m_indexButton; }
    ZRHelpManagerQuickAccessView* quickAccessView() const { return m_quickAccessView; }
    QStringList highlightWords() const { return m_highlightWords; }

    // --- Index menu and quick access ---

    static const QString kIndexItemIdentifier; // "Index"
    static constexpr int kIndexButtonWidth = 42;
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    QWidget* toolbarItemForItemIdentifier(const QString& identifier) override;
    // Marks the current page in the Index menu before it shows.
    void menuNeedsUpdate(QMenu* menu);
    // The strip of the categories above the page (none removes it); false without a page.
    bool showQuickAccessMenusForCategories(const QStringList& categories);

    // --- Searching ---

    ZRArray itemsWithSearchString(
        const QString& query, int resultLimit, bool wrap, const QString& abortIfFoundForRelativePath)
    {
        return m_index.itemsWithSearchString(query, resultLimit, wrap, abortIfFoundForRelativePath);
    }
    void searchForItemsWithSearchString(const QString& searchString, int resultLimit,
        const std::function<void(const ZRArray& items)>& matchedItemHandler) override;
    QStringList localizedTitlesForItem(const ZRValue& item) override;
    void performActionForItem(const ZRValue& item) override;
    QStringList searchSuggestionsForQuery(const QString& query) override;
    void selectSearchSuggestion(const QString& suggestion) override;

    // --- Browser window hooks ---

    QSize windowDefaultContentSizeForScreen(QScreen* screen) const override { return {800, 800}; }
    bool windowShouldClose(QWidget* window) override { return true; }
    bool displaysSpinnerWhileLoading() const override { return false; }
    int toolbarTitlePaddingRight() const override { return 8; }
    QString acceptableFileURLFolder() const override;
    void webViewDidFinishLoadForFrame() override;
    bool decidePolicyForNavigationAction(ZRWebPage* page, const ZRWebNavigationAction& action) override;

private:
    ZRHelpManager();
    ~ZRHelpManager() override;

    void fillIndexMenuInBackground();
    void showQuickAccessForCurrentPageInBackground();
    bool isHelpPageURL(const QUrl& url) const;
    void followHelpLink(const ZRHelpLink& link);
    void setOrRemoveUserDefault(const QString& key, const ZRValue& value);

    ZRHelpPageIndex m_index;
    ZRHelpManagerDelegate* m_delegate = nullptr;
    QPointer<QToolButton> m_indexButton;
    QPointer<ZRHelpManagerQuickAccessView> m_quickAccessView;
    QString m_windowTitle;
    QStringList m_highlightWords;
    bool m_indexMenuRequested = false;
};
