/*
 * Runs the help window on top of ZRBrowserWindowController. Requests for a page end in
 * openPageAtRelativePath, which finds its URL in m_index and shows it; when the load finishes,
 * search words are highlighted and the quick access strip is brought up to date. Records for the
 * strip and the Index menu are read on worker threads and handed back to the application's thread,
 * where the widgets are touched. Clicked help links never navigate: they become a delegate message
 * or a change of a user default that the user can revert.
 */
#include "kit/help/ZRHelpManager.h"

#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "kit/help/ZRHelpIndexMenu.h"
#include "kit/help/ZRHelpLink.h"
#include "kit/help/ZRHelpLinkDefaults.h"
#include "kit/help/ZRHelpManagerDelegate.h"
#include "kit/help/ZRHelpManagerQuickAccessView.h"
#include "kit/help/ZRHelpManagerStringExtensions.h"
#include "kit/help/ZRHelpPageRecord.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>

const QString ZRHelpManager::kIndexItemIdentifier = QStringLiteral("Index");

namespace {
const QString kOpenRelativePathKey = QStringLiteral("ZRHelpManager: Open Relative Path");
// This key and the next are also spelled out in ZRHelpLinkDefaults, so help links can set them;
// the spellings must stay the same in both places. The path key above is not listed there, so a
// link cannot change it.
const QString kListAnchorsInSubmenusKey = QStringLiteral("ZRHelpManager: List Anchors In Submenus");
const QString kCenterQuickAccessKey = QStringLiteral("ZRHelpManager: Center Quick Access");
} // namespace

ZRHelpManager& ZRHelpManager::helpManager()
{
    // Never destroyed: the help window, its menus and the index stay for the life
    // of the process.
    static ZRHelpManager* const instance = new ZRHelpManager;
    return *instance;
}

// Gives the manager only while the window holding its web view is the active one. The call creates
// the manager if there is none yet.
ZRHelpManager* ZRHelpManager::keyHelpViewer()
{
    ZRHelpManager& help = helpManager();
    const QWidget* page = help.webView();
    return page && QApplication::activeWindow() && page->window() == QApplication::activeWindow() ? &help : nullptr;
}

ZRHelpManager::ZRHelpManager()
    : m_index(&ZRHelpPageIndex::installedHelpFolder)
{
    ZRUserInterfaceItemSearch::registerUserInterfaceItemSearchHandler(this);
    // A path stored under this key is opened at start. helpManager() has no instance to hand out
    // until this constructor returns, so the opening goes through the delayed performer instead of
    // happening here.
    const QString openPath = ZRUserDefaults::standardUserDefaults().stringForKey(kOpenRelativePathKey);
    if (!openPath.isEmpty())
        ZRDelayedPerformer::performSelector(
            this, QStringLiteral("openPageAtRelativePathWithFragment"),
            [this, openPath] { openPageAtRelativePathWithFragment(openPath); }, 0);
}

ZRHelpManager::~ZRHelpManager()
{
    ZRUserInterfaceItemSearch::unregisterUserInterfaceItemSearchHandler(this);
}

QString ZRHelpManager::windowTitle()
{
    // Worked out once and then kept. The keys are tried in order and the first non-empty entry
    // wins; without one, a bundle named "Foo" gets the localized form of "Foo Help".
    if (m_windowTitle.isEmpty()) {
        for (const QString& key :
            {QStringLiteral("com.orbitfold.ZRHelpManager.HelpBookName"), QStringLiteral("CFBundleHelpBookName")}) {
            m_windowTitle = ZRBundleInfo::stringForInfoDictionaryKey(key);
            if (!m_windowTitle.isEmpty())
                break;
        }
        if (m_windowTitle.isEmpty())
            m_windowTitle = ZRLocalizedString("%1 Help").arg(ZRBundleInfo::bundleName());
    }
    return m_windowTitle;
}

QString ZRHelpManager::acceptableFileURLFolder() const
{
    return const_cast<ZRHelpPageIndex&>(m_index).helpFolder();
}

// --- Opening pages ---

bool ZRHelpManager::openPageAtRelativePath(
    const QString& relativePath, const QString& fragment, const QStringList& highlightWords)
{
    // Kept until webViewDidFinishLoadForFrame, as the page must be loaded before it can be
    // searched. Each call replaces the words of the one before, so opening a page without words
    // drops those still waiting.
    m_highlightWords = highlightWords;
    if (relativePath.isNull())
        return false;
    QUrl url = m_index.pageURLsByRelativePath().value(relativePath);
    if (url.isEmpty())
        return false;
    // The fragment comes with its "#". A lone "#" is ignored, while "#setup" resolved against the
    // page's URL keeps the page and adds the anchor.
    if (fragment.size() >= 2)
        url = url.resolved(QUrl(fragment));
    // Has to be in place before the page is shown, or the engine would drop clicks on its help
    // links. Repeating it for the same profile changes nothing.
    ZRHelpLink::installURLSchemeHandler(QWebEngineProfile::defaultProfile());
    if (!showHTMLContent(QString(), url, windowTitle()))
        return false;
    // Checked after the window is shown, since the button exists only once the toolbar has asked
    // for it. A disabled button means the menu is still unfilled, and the flag keeps a second page
    // opened meanwhile from starting another fill.
    if (m_indexButton && !m_indexButton->isEnabled() && !m_indexMenuRequested)
        fillIndexMenuInBackground();
    return true;
}

bool ZRHelpManager::openPageAtRelativePathWithFragment(const QString& relativePathWithFragment)
{
    if (relativePathWithFragment.isEmpty())
        return false;
    // The "#" stays with the fragment, as openPageAtRelativePath expects: "a.html#b" becomes
    // "a.html" and "#b".
    const qsizetype hash = relativePathWithFragment.lastIndexOf(QLatin1Char('#'));
    if (hash < 0)
        return openPageAtRelativePath(relativePathWithFragment, QString(), {});
    return openPageAtRelativePath(relativePathWithFragment.left(hash), relativePathWithFragment.mid(hash), {});
}

bool ZRHelpManager::openPage(const QString& pageName, const QString& fragment, bool force)
{
    // Without force an existing window is only brought to the front; the page name and fragment
    // are then ignored and the page on show stays.
    if (!force && window()) {
        window()->show();
        window()->raise();
        window()->activateWindow();
        return true;
    }
    QString path;
    // A null name stands for the first page of the index; "intro" becomes "intro.html". The name
    // is therefore given without its extension.
    if (pageName.isNull())
        path = m_index.pageRepresentations().firstObject().toDictionary().stringForKey(ZRHelpPageRecord::kPath);
    else
        path = pageName + QStringLiteral(".html");
    if (openPageAtRelativePath(path, fragment, {}))
        return true;
    ZRLog(QStringLiteral("cannot open help page: %1").arg(pageName.isNull() ? QStringLiteral("(null)") : pageName));
    QApplication::beep();
    return false;
}

void ZRHelpManager::help()
{
    openPage(QString(), QString(), false);
}

void ZRHelpManager::openPageFromMenuItem(QAction* item)
{
    openPageAtRelativePathWithFragment(ZRHelpIndexMenu::representedPath(item));
}

// Null without a web view. Callers also take null to mean that the page on show is not one of the
// index's pages.
QString ZRHelpManager::currentRelativePath()
{
    if (!webView())
        return {};
    return m_index.relativePathForURL(webView()->url());
}

// --- After a page has loaded ---

void ZRHelpManager::webViewDidFinishLoadForFrame()
{
    enableSpinner(false);
    // Only the first word is searched for. Clearing the list keeps a later load, such as a
    // followed link, from highlighting it again.
    if (!m_highlightWords.isEmpty()) {
        webView()->page()->findText(m_highlightWords.first());
        m_highlightWords.clear();
    }
    showQuickAccessForCurrentPageInBackground();
}

void ZRHelpManager::showQuickAccessForCurrentPageInBackground()
{
    const QString path = currentRelativePath();
    if (path.isNull())
        return;
    // The worker uses m_index through a plain pointer, which holds because the instance of
    // helpManager() is never destroyed. The index is also read from the main thread, so its
    // lookups must bear being called from both.
    QPointer<ZRHelpManager> self(this);
    (void)QtConcurrent::run([self, path, index = &m_index] {
        const ZRDictionary record = index->pageRecordForRelativePath(path);
        const QStringList categories = record.arrayForKey(ZRHelpPageRecord::kQuickAccess).stringList();
        QMetaObject::invokeMethod(
            qApp,
            [self, path, categories] {
                // The user may have moved on while the record was read. A result for page A that
                // arrives when page B is on show is dropped, so B's strip is not replaced.
                if (self && self->currentRelativePath() == path)
                    self->showQuickAccessMenusForCategories(categories);
            },
            Qt::QueuedConnection);
    });
}

// --- The Index menu ---

QStringList ZRHelpManager::toolbarAllowedItemIdentifiers() const
{
    QStringList identifiers = ZRBrowserWindowController::toolbarAllowedItemIdentifiers();
    identifiers.append(kIndexItemIdentifier);
    return identifiers;
}

QStringList ZRHelpManager::toolbarDefaultItemIdentifiers() const
{
    QStringList identifiers = ZRBrowserWindowController::toolbarDefaultItemIdentifiers();
    // Trailing fixed spaces are removed and a single flexible space put before the Index item,
    // which pushes it to the far end. Back, Space, Space becomes Back, FlexibleSpace, Index; a
    // flexible space already at the end is not doubled.
    while (!identifiers.isEmpty() && identifiers.last() == kSpaceItemIdentifier)
        identifiers.removeLast();
    if (identifiers.isEmpty() || identifiers.last() != kFlexibleSpaceItemIdentifier)
        identifiers.append(kFlexibleSpaceItemIdentifier);
    identifiers.append(kIndexItemIdentifier);
    return identifiers;
}

QWidget* ZRHelpManager::toolbarItemForItemIdentifier(const QString& identifier)
{
    if (identifier != kIndexItemIdentifier)
        return ZRBrowserWindowController::toolbarItemForItemIdentifier(identifier);
    // The button is made once and handed out again on later requests, so its filled menu is kept.
    if (!m_indexButton) {
        m_indexButton = new QToolButton;
        m_indexButton->setObjectName(kIndexItemIdentifier);
        m_indexButton->setToolTip(ZRLocalizedString("Index"));
        m_indexButton->setIcon(QIcon::fromTheme(QStringLiteral("view-list"),
            m_indexButton->style()->standardIcon(QStyle::SP_FileDialogListView)));
        m_indexButton->setPopupMode(QToolButton::InstantPopup);
        m_indexButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_indexButton->setFocusPolicy(Qt::NoFocus);
        auto* menu = new QMenu(ZRLocalizedString("Index"), m_indexButton);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
        m_indexButton->setMenu(menu);
        m_indexButton->setFixedWidth(kIndexButtonWidth);
        // Stays disabled until fillIndexMenuInBackground has filled the menu;
        // openPageAtRelativePath reads this state to see whether a fill is still needed.
        m_indexButton->setEnabled(false);
    }
    return m_indexButton;
}

void ZRHelpManager::fillIndexMenuInBackground()
{
    // Set before the worker starts, not when it finishes: ZRHelpIndexMenu::fill appends, so two
    // overlapping runs would list every page twice.
    m_indexMenuRequested = true;
    QPointer<ZRHelpManager> self(this);
    (void)QtConcurrent::run([self, index = &m_index] {
        const ZRArray records = index->pageRepresentations();
        // Widgets may be used only on the application's thread, so the records travel there
        // through the queued call to qApp. The manager and button are tested again on arrival.
        QMetaObject::invokeMethod(
            qApp,
            [self, records] {
                if (!self || !self->m_indexButton)
                    return;
                // The submenu setting is read at this moment, so changing it later does not
                // rearrange a menu already filled.
                ZRHelpIndexMenu::fill(self->m_indexButton->menu(), records,
                    ZRUserDefaults::standardUserDefaults().boolForKey(kListAnchorsInSubmenusKey),
                    [self](const QString& path) {
                        if (self)
                            self->openPageAtRelativePathWithFragment(path);
                    });
                self->m_indexButton->setEnabled(true);
            },
            Qt::QueuedConnection);
    });
}

// Runs each time the menu is about to open, so the check mark follows the page on show without
// being updated on every navigation.
void ZRHelpManager::menuNeedsUpdate(QMenu* menu)
{
    if (!m_indexButton || menu != m_indexButton->menu())
        return;
    ZRHelpIndexMenu::markCurrentPage(menu, currentRelativePath(), m_index.pageRepresentations().count());
}

// --- Quick access ---

bool ZRHelpManager::showQuickAccessMenusForCategories(const QStringList& categories)
{
    if (!webView())
        return false;
    // No categories means no strip. The next page that has some builds it anew, which relies on
    // the member reading null after the delete.
    if (categories.isEmpty()) {
        delete m_quickAccessView;
        return true;
    }
    if (!m_quickAccessView) {
        m_quickAccessView = new ZRHelpManagerQuickAccessView(contentView());
        // From the top: the strip, the find bar, the page.
        contentLayout()->insertWidget(0, m_quickAccessView);
    }
    QPointer<ZRHelpManager> self(this);
    // An existing strip is reused and given the new categories. The centring setting is read on
    // each call, so a change shows with the next page that has categories.
    m_quickAccessView->showCategories(categories, m_index.anchorsByCategory(),
        ZRUserDefaults::standardUserDefaults().boolForKey(kCenterQuickAccessKey), [self](const QString& path) {
            if (self)
                self->openPageAtRelativePathWithFragment(path);
        });
    return true;
}

// --- Searching ---

void ZRHelpManager::searchForItemsWithSearchString(
    const QString& searchString, int resultLimit, const std::function<void(const ZRArray& items)>& matchedItemHandler)
{
    // The handler is called before this method returns, with full item records that
    // performActionForItem can open.
    if (matchedItemHandler)
        matchedItemHandler(itemsWithSearchString(searchString, resultLimit, true, QString()));
}

QStringList ZRHelpManager::localizedTitlesForItem(const ZRValue& item)
{
    return {item.toDictionary().stringForKey(ZRHelpSearchItem::kTitle)};
}

void ZRHelpManager::performActionForItem(const ZRValue& item)
{
    const ZRDictionary record = item.toDictionary();
    // Search items open at the top of the page, without a fragment; their words are passed along
    // to be highlighted once it has loaded.
    openPageAtRelativePath(record.stringForKey(ZRHelpSearchItem::kPath), QString(),
        record.arrayForKey(ZRHelpSearchItem::kWords).stringList());
}

QStringList ZRHelpManager::searchSuggestionsForQuery(const QString& query)
{
    // With false as the third argument the search yields plain strings rather than records, so
    // selectSearchSuggestion has to find the record again.
    return itemsWithSearchString(query, 0, false, currentRelativePath()).stringList();
}

void ZRHelpManager::selectSearchSuggestion(const QString& suggestion)
{
    if (suggestion.isNull())
        return;
    // A suggestion comes back as its title alone, so the search is repeated with the field's text
    // to recover the path and words. Of two items with the same title the first is opened; without
    // a match nothing happens.
    const QString query = searchField() ? searchField()->text() : QString();
    for (const ZRValue& item : itemsWithSearchString(query, 0, true, QString())) {
        if (item.toDictionary().stringForKey(ZRHelpSearchItem::kTitle) == suggestion) {
            performActionForItem(item);
            return;
        }
    }
}

// --- Help links ---

bool ZRHelpManager::isHelpPageURL(const QUrl& url) const
{
    return url.isLocalFile() && !const_cast<ZRHelpPageIndex&>(m_index).relativePathForURL(url).isNull();
}

bool ZRHelpManager::decidePolicyForNavigationAction(ZRWebPage* page, const ZRWebNavigationAction& action)
{
    if (action.url.scheme() != ZRHelpLink::kScheme)
        return ZRBrowserWindowController::decidePolicyForNavigationAction(page, action);
    // A help link acts only when the user clicked it in a page of the help folder;
    // a script, a frame or a page from elsewhere cannot change settings. It acts
    // after the engine's callback has returned, since it may run alerts.
    if (action.isMainFrameLinkClick() && isHelpPageURL(action.sourceURL)) {
        // The link is parsed now and copied into the queued call, so nothing of the action is
        // needed once this method has returned.
        const ZRHelpLink link = ZRHelpLink::fromURL(action.url);
        QPointer<ZRHelpManager> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, link] {
                if (self)
                    self->followHelpLink(link);
            },
            Qt::QueuedConnection);
    }
    // Refused whether or not the link was acted on, so a help link never replaces the page on
    // show.
    return false;
}

void ZRHelpManager::followHelpLink(const ZRHelpLink& link)
{
    if (link.kind == ZRHelpLink::Kind::Message) {
        if (m_delegate)
            m_delegate->helpManagerDidReceiveMessage(this, link.message);
        return;
    }
    if (link.kind != ZRHelpLink::Kind::Default)
        return;
    // Must come before anything is read or written: it is the one check that limits which defaults
    // a page can change. An unlisted key or a value of the wrong type is logged and leaves the
    // defaults as they are.
    if (!ZRHelpLinkDefaults::acceptsValueForKey(link.value, link.key)) {
        ZRLog(QStringLiteral("[ZRHelpManager] cannot set <%1> from a help link").arg(link.key));
        return;
    }
    if (window())
        window()->activateWindow();
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Read before the write, as it serves both the comparison below and the Revert button.
    const ZRValue oldValue = defaults.objectForKey(link.key);
    // Removing a key that is not set counts as no change. With "Hide Item Counts" already true, a
    // link setting it to "yes" ends here: nothing is written and the delegate is not told.
    if ((link.value.isNil() && oldValue.isNil()) || link.value.isEqual(oldValue)) {
        QMessageBox alert(window());
        alert.setText(ZRLocalizedString("That didn't do anything"));
        alert.setInformativeText(ZRLocalizedString("%1 was already set to %2.")
                                     .arg(link.key, helpManagerDescriptionOrValue(link.value)));
        alert.addButton(QMessageBox::Ok);
        runModal(alert);
        return;
    }
    setOrRemoveUserDefault(link.key, link.value);
    QString informativeText;
    // Told after the write, so the delegate can act on the new value. Its text replaces the
    // standard sentence; only a null one falls back to it, so an empty text is shown as it is.
    if (m_delegate)
        informativeText = m_delegate->helpManagerDidSetOrRemoveUserDefault(this, link.key);
    if (informativeText.isNull())
        informativeText
            = ZRLocalizedString("%1 is now set to %2.").arg(link.key, helpManagerDescriptionOrValue(link.value));
    QMessageBox alert(window());
    alert.setText(ZRLocalizedString("User default updated"));
    alert.setInformativeText(informativeText);
    QPushButton* ok = alert.addButton(ZRLocalizedString("OK"), QMessageBox::AcceptRole);
    QPushButton* revert = alert.addButton(
        ZRLocalizedString("Revert to %1").arg(helpManagerDescriptionOrValue(oldValue)), QMessageBox::ActionRole);
    alert.setDefaultButton(ok);
    // The new value is already stored, so OK or closing the alert in another way keeps it.
    if (runModal(alert) != revert)
        return;
    // A key that was not set before has a nil old value, so reverting removes it again. The
    // delegate is told a second time to follow the change back, and its text is not used.
    setOrRemoveUserDefault(link.key, oldValue);
    if (m_delegate)
        m_delegate->helpManagerDidSetOrRemoveUserDefault(this, link.key);
}

void ZRHelpManager::setOrRemoveUserDefault(const QString& key, const ZRValue& value)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Nil is never stored: both a link with an empty value and the revert of a key that was unset
    // end in a removal.
    if (value.isNil())
        defaults.removeObjectForKey(key);
    else
        defaults.setObject(value, key);
}
