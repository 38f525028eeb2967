/*
 * Runs a browser window: makeWindow builds a main window with a content widget, a web view and, if
 * allowed, a toolbar, and later loads reuse them. Signals of the page drive the spinner and the
 * back and forward buttons, while eventFilter watches the window, the view and the search field
 * for closing, resizing and Escape. decidePolicyForNavigationAction settles which addresses load
 * in the window and which go to the desktop. Closing clears the window and view members, so the
 * next populateWithHTMLContent builds a new window. The find text lives in ZRFindPasteboard, so a
 * search can be repeated without the search bar.
 */
#include "kit/web/ZRBrowserWindowController.h"

#include "foundation/gui/ZRAlertExtensions.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRWebViewExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/web/ZRBrowserWindowSearchContainer.h"
#include "kit/web/ZRBrowserWindowSearchFieldEditor.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRFindPasteboard.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <cmath>

const QString ZRBrowserWindowController::kNavigateItemIdentifier = QStringLiteral("Navigate");
const QString ZRBrowserWindowController::kTitleItemIdentifier = QStringLiteral("Title");
const QString ZRBrowserWindowController::kSpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItem");
const QString ZRBrowserWindowController::kFlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");

namespace {
// Text zoom: each step multiplies the size by 1.2, within these bounds.
constexpr double kZoomStep = 1.2;
constexpr double kMinimumZoom = 0.5;
constexpr double kMaximumZoom = 3.0;

// Every browser window of the process, for releaseAllWindows.
QList<QPointer<QMainWindow>>& browserWindows()
{
    // Created on first use and shared by the callers. The entries are guarded pointers that turn
    // null when their window is deleted, so the list owns nothing.
    static QList<QPointer<QMainWindow>> windows;
    return windows;
}

void rememberBrowserWindow(QMainWindow* window)
{
    // Drops entries whose windows are gone, so the list doesn't grow as windows open and close.
    browserWindows().removeAll(nullptr);
    browserWindows().append(window);
}

} // namespace

ZRBrowserWindowController::ZRBrowserWindowController(QObject* parent)
    : QObject(parent)
{
}

ZRBrowserWindowController::~ZRBrowserWindowController()
{
    // Null when the window was closed before, since windowShouldClose has then already scheduled
    // its deletion.
    if (m_window) {
        saveFrame();
        // The filter goes first, so that later events of the dying window don't come back here.
        m_window->removeEventFilter(this);
        m_window->deleteLater();
    }
}

void ZRBrowserWindowController::releaseAllWindows()
{
    // Windows already closed may still wait for their deferred deletion; running it first turns
    // their entries null, and deleting null does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QMainWindow>& window : std::as_const(browserWindows()))
        delete window.data();
    browserWindows().clear();
    // Destroying the windows may itself have posted deferred deletions; these run now rather than
    // in a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- Showing content ---

bool ZRBrowserWindowController::showHTMLContent(const QString& html, const QUrl& url, const QString& windowTitle)
{
    if (!populateWithHTMLContent(html, url, windowTitle) || !m_window)
        return false;
    QApplication::setActiveWindow(m_window);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

bool ZRBrowserWindowController::populateWithHTMLContent(const QString& html, const QUrl& url, const QString& windowTitle)
{
    // Null and empty HTML differ: a null string means that the address is loaded, while an empty
    // one is content and gives a blank page. Null HTML with an empty address leaves nothing to
    // show.
    if (html.isNull() && url.isEmpty())
        return false;
    // windowTitle counts only when a window has to be built; a reused window keeps the title, and
    // with it the frame name, it was made with.
    if (m_webView && m_window)
        m_webView->stop();
    else
        makeWindow(windowTitle);
    // For "/docs/index.html" this remembers "/docs".
    if (url.isLocalFile())
        m_contentFolder = QFileInfo(url.toLocalFile()).absolutePath();
    // Shown before the load is started, so the user sees it without waiting for the page's
    // loadStarted signal.
    enableSpinner(true);
    if (!html.isNull())
        m_webView->page()->setHtml(html, url);
    else
        m_webView->page()->load(requestWithURL(url));
    return true;
}

void ZRBrowserWindowController::makeWindow(const QString& windowTitle)
{
    // Set first, because frameName builds the name of the saved frame from it further down.
    m_windowTitle = windowTitle;
    QScreen* screen = preferredScreen() ? preferredScreen() : QGuiApplication::primaryScreen();
    QSize minimumSize = windowMinimumContentSize();
    QSize contentSize = windowDefaultContentSizeForScreen(screen);
    QPoint origin(0, 0);
    if (screen) {
        const QRect visibleFrame = screen->availableGeometry();
        // Both sizes are cut to the usable screen area: on one of 640 by 480 the default 800 by
        // 600 becomes 640 by 480, and the minimum of 400 by 200 stays. Without a screen the sizes
        // are used as they are.
        minimumSize = minimumSize.boundedTo(visibleFrame.size());
        contentSize = contentSize.boundedTo(visibleFrame.size());
        origin = visibleFrame.topLeft();
    }

    m_window = new QMainWindow(nullptr, windowStyleMask());
    // Closing must not delete the window by itself: windowShouldClose first takes the web view out
    // and then schedules the deletion.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setObjectName(QStringLiteral("ZRBrowserWindow"));
    m_window->setWindowTitle(windowTitle);
    m_window->setMinimumSize(minimumSize);
    m_window->setGeometry(QRect(origin, contentSize));
    // Together with the hidden toggle action in makeToolbar, this leaves the user no popup menu
    // for hiding the toolbar.
    m_window->setContextMenuPolicy(Qt::PreventContextMenu);
    m_window->installEventFilter(this);

    m_contentView = new QWidget(m_window);
    auto* layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_window->setCentralWidget(m_contentView);
    makeWebView();
    layout->addWidget(m_webView, 1);

    rememberBrowserWindow(m_window);
    if (allowsToolbarNavigation())
        makeToolbar(windowTitle);
    // The window is centred when frames aren't saved or when no saved one could be applied. The
    // name must be the one saveFrame uses, or the saved frame isn't found.
    if (!windowSavesFrame() || !setFrameUsingName(m_window, frameName()))
        centerWindow(m_window);
}

void ZRBrowserWindowController::makeWebView()
{
    m_webView = new QWebEngineView(m_contentView);
    // The page has the view as its parent and so goes away with it.
    auto* page = new ZRWebPage(this, m_webView);
    m_webView->setPage(page);
    m_webView->setAcceptDrops(false);
    // The custom policy turns a right click into a signal, so that showContextMenu can put its own
    // menu in place of the default one.
    m_webView->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter move the spinner when the view is resized or shifted.
    m_webView->installEventFilter(this);
    connect(m_webView, &QWidget::customContextMenuRequested, this, &ZRBrowserWindowController::showContextMenu);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { webViewDidStartProvisionalLoadForFrame(); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            webViewDidFinishLoadForFrame();
        else
            webViewDidFailLoadForFrame();
    });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { webViewDidReceiveTitle(title); });
}

void ZRBrowserWindowController::makeToolbar(const QString& windowTitle)
{
    auto* toolbar = new QToolBar(m_window);
    const QString format = windowsCanHideTheirTitle() ? QStringLiteral("%1: %2 Toolbar")
                                                      : QStringLiteral("%1: %2 Toolbar (Separate Title)");
    // Both values go in with one arg call, so a "%1" inside the window title stays plain text.
    toolbar->setObjectName(format.arg(QString::fromLatin1(metaObject()->className()), windowTitle));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->toggleViewAction()->setVisible(false);
    for (const QString& identifier : toolbarDefaultItemIdentifiers()) {
        if (identifier == kFlexibleSpaceItemIdentifier) {
            auto* gap = new QWidget(toolbar);
            gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar->addWidget(gap);
        } else if (identifier == kSpaceItemIdentifier) {
            auto* gap = new QWidget(toolbar);
            gap->setFixedWidth(8);
            toolbar->addWidget(gap);
        } else if (QWidget* item = toolbarItemForItemIdentifier(identifier)) {
            // The toolbar takes ownership of the widget. An identifier that gives no widget is
            // skipped.
            toolbar->addWidget(item);
        }
    }
    m_window->addToolBar(Qt::TopToolBarArea, toolbar);
}

QVBoxLayout* ZRBrowserWindowController::contentLayout() const
{
    // Null before the window is built and after it closes, when m_contentView is cleared.
    return m_contentView ? qobject_cast<QVBoxLayout*>(m_contentView->layout()) : nullptr;
}

ZRWebPage* ZRBrowserWindowController::webPage() const
{
    return m_webView ? qobject_cast<ZRWebPage*>(m_webView->page()) : nullptr;
}

QString ZRBrowserWindowController::frameName() const
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(metaObject()->className()), m_windowTitle);
}

void ZRBrowserWindowController::saveFrame()
{
    // A window that was filled but not shown leaves the saved frame alone.
    if (m_window && windowSavesFrame() && m_window->isVisible())
        saveFrameUsingName(m_window, frameName());
}

// --- Hooks ---

Qt::WindowFlags ZRBrowserWindowController::windowStyleMask() const
{
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint;
}

QSize ZRBrowserWindowController::windowMinimumContentSize() const
{
    return {400, 200};
}

QSize ZRBrowserWindowController::windowDefaultContentSizeForScreen(QScreen*) const
{
    return {800, 600};
}

QSet<QString> ZRBrowserWindowController::acceptableFileURLExtensions() const
{
    // Written without a dot, to match what QFileInfo::suffix gives in isAcceptableFileURL.
    return {QStringLiteral("htm"), QStringLiteral("html")};
}

QSet<QString> ZRBrowserWindowController::acceptableExternalURLSchemes() const
{
    // In lower case, because that is how QUrl gives a scheme.
    return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
}

// --- Toolbar ---

QStringList ZRBrowserWindowController::toolbarAllowedItemIdentifiers() const
{
    return {kNavigateItemIdentifier, kTitleItemIdentifier, kSpaceItemIdentifier, kFlexibleSpaceItemIdentifier};
}

QStringList ZRBrowserWindowController::toolbarDefaultItemIdentifiers() const
{
    // A window that hides its title shows it in the toolbar instead. The two navigator buttons
    // take 46 pixels on the left and the two fixed gaps 16 on the right; the flexible gaps around
    // the title share the rest.
    if (windowsCanHideTheirTitle())
        return {kNavigateItemIdentifier, kFlexibleSpaceItemIdentifier, kTitleItemIdentifier,
            kFlexibleSpaceItemIdentifier, kSpaceItemIdentifier, kSpaceItemIdentifier};
    return {kNavigateItemIdentifier};
}

QWidget* ZRBrowserWindowController::toolbarItemForItemIdentifier(const QString& identifier)
{
    if (identifier == kNavigateItemIdentifier)
        return makeNavigator();
    if (identifier == kTitleItemIdentifier)
        return makeTitleItem();
    return nullptr;
}

QWidget* ZRBrowserWindowController::makeNavigator()
{
    // A window has one navigator, so a repeated request gets the same widget. windowShouldClose
    // clears the member, and the next window builds its own.
    if (m_navigator)
        return m_navigator;
    m_navigator = new QWidget;
    m_navigator->setObjectName(QStringLiteral("navigator"));
    m_navigator->setToolTip(ZRLocalizedString("Back/Forward"));
    auto* layout = new QHBoxLayout(m_navigator);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Builds one button and ties it to navigate with its segment, 0 for back and 1 for forward. It
    // starts disabled because a new view has no history; updateNavigator enables it later.
    const auto makeSegment = [this, layout](QStyle::StandardPixmap icon, int segment) {
        auto* button = new QToolButton(m_navigator);
        button->setIcon(m_navigator->style()->standardIcon(icon));
        button->setFixedWidth(23);
        button->setAutoRaise(true);
        // A click on the button leaves the keyboard focus in the page or the search field.
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        connect(button, &QToolButton::clicked, this, [this, segment] { navigate(segment); });
        layout->addWidget(button);
        return button;
    };
    m_backButton = makeSegment(QStyle::SP_ArrowBack, 0);
    m_forwardButton = makeSegment(QStyle::SP_ArrowForward, 1);
    return m_navigator;
}

QWidget* ZRBrowserWindowController::makeTitleItem()
{
    // The title falls back from the window's to the bundle name and then to a fixed word, so the
    // label isn't left empty.
    QString title = m_window ? m_window->windowTitle() : QString();
    if (title.isEmpty())
        title = ZRBundleInfo::bundleName();
    if (title.isEmpty())
        title = QStringLiteral("Untitled");
    auto* text = new QLabel(title);
    text->setFont(ZRSystemFontOfSize(14));
    const QIcon icon = m_toolbarTitleIcon.isNull() ? QApplication::windowIcon() : m_toolbarTitleIcon;
    // Without an icon the bare label is the whole item, and the paddings below don't apply.
    if (icon.isNull())
        return text;
    auto* item = new QWidget;
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(toolbarTitlePaddingLeft(), 0, toolbarTitlePaddingRight(), 0);
    layout->setSpacing(2);
    auto* image = new QLabel(item);
    image->setPixmap(icon.pixmap(20, 20));
    image->setFixedSize(20, 20);
    layout->addWidget(image);
    // The label was made without a parent so that it could be returned alone; here the item takes
    // it over.
    text->setParent(item);
    layout->addWidget(text);
    return item;
}

void ZRBrowserWindowController::updateNavigator()
{
    if (!m_webView)
        return;
    // The buttons exist only once a navigator was made, and a window may have no toolbar, so each
    // is checked first.
    if (m_backButton)
        m_backButton->setEnabled(m_webView->history()->canGoBack());
    if (m_forwardButton)
        m_forwardButton->setEnabled(m_webView->history()->canGoForward());
}

// --- Actions ---

void ZRBrowserWindowController::zoomIn()
{
    if (canMakeTextLarger())
        m_webView->setZoomFactor(m_webView->zoomFactor() * kZoomStep);
}

void ZRBrowserWindowController::zoomOut()
{
    if (canMakeTextSmaller())
        m_webView->setZoomFactor(m_webView->zoomFactor() / kZoomStep);
}

bool ZRBrowserWindowController::canMakeTextLarger() const
{
    // From 1.0, six steps up reach about 2.986 and a seventh, 3.583, is refused. The small
    // tolerance keeps rounding in the factor from refusing a step that lands on the bound.
    return m_webView && m_webView->zoomFactor() * kZoomStep <= kMaximumZoom + 1e-6;
}

bool ZRBrowserWindowController::canMakeTextSmaller() const
{
    // From 1.0, three steps down reach about 0.579; a fourth would give 0.482 and is refused.
    return m_webView && m_webView->zoomFactor() / kZoomStep >= kMinimumZoom - 1e-6;
}

bool ZRBrowserWindowController::showSearchField(bool show)
{
    // The result tells whether the wanted state was reached: hiding an absent bar succeeds, while
    // showing one fails without a view or when search isn't allowed.
    if (!m_webView)
        return false;
    if (!show) {
        if (!m_searchField)
            return true;
        QWidget* bar = m_searchField->parentWidget();
        // The order matters: signals are cut first, then the editor goes while its field still
        // exists, and the member is cleared before the bar takes the field down with it, so that
        // eventFilter no longer matches a field being destroyed.
        m_searchField->disconnect(this);
        delete m_searchFieldEditor;
        m_searchField = nullptr;
        delete bar;
        return true;
    }
    if (!allowsSearch())
        return false;
    if (m_searchField) {
        // A second request brings the focus back and keeps the text typed so far.
        if (!m_searchField->hasFocus())
            m_searchField->setFocus(Qt::OtherFocusReason);
        return true;
    }

    auto* bar = new ZRBrowserWindowSearchContainer(m_contentView);
    bar->setObjectName(QStringLiteral("ZRBrowserWindowSearchContainer"));
    bar->setFixedHeight(kSearchContainerHeight);
    const QFont font = ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(ZRSmallControlSize));
    auto* done = new QPushButton(ZRLocalizedString("Done"), bar);
    done->setFont(font);
    done->setShortcut(QKeySequence(Qt::Key_Escape));
    done->setAutoDefault(false);
    // Sizes the button now, because the margins below are computed from its height before the
    // layout has run. The same goes for the field.
    done->adjustSize();
    connect(done, &QPushButton::clicked, this, &ZRBrowserWindowController::hideSearchField);
    m_searchField = new QLineEdit(bar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setFont(font);
    m_searchField->setClearButtonEnabled(true);
    m_searchField->adjustSize();
    m_searchField->installEventFilter(this);
    // The margins centre a control in 30 pixels, rounded down: a button 24 high gives 3, a field
    // 21 high gives 4, and a control taller than 30 gives 0 instead of a negative margin.
    const int buttonMargin = std::max(0, int(std::floor((30 - done->height()) * 0.5)));
    const int fieldMargin = std::max(0, int(std::floor((30 - m_searchField->height()) * 0.5)));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(fieldMargin, fieldMargin, fieldMargin, 1);
    layout->setSpacing(2 * buttonMargin);
    layout->addWidget(m_searchField, 1);
    layout->addWidget(done);
    connect(m_searchField, &QLineEdit::returnPressed, this, &ZRBrowserWindowController::performSearch);
    // textEdited reports typing but not setText, so filling in the stored text below neither
    // writes it back nor asks for suggestions.
    connect(m_searchField, &QLineEdit::textEdited, this, &ZRBrowserWindowController::controlTextDidChange);
    m_searchFieldEditor = new ZRBrowserWindowSearchFieldEditor(
        m_searchField, [this](const QString& suggestion) { selectSearchSuggestion(suggestion); });

    QVBoxLayout* content = contentLayout();
    // Taking the view's index in the column puts the bar directly above the page and pushes the
    // page down.
    content->insertWidget(content->indexOf(m_webView), bar);
    m_searchField->setText(ZRFindPasteboard::string());
    m_searchField->setFocus(Qt::OtherFocusReason);
    return true;
}

void ZRBrowserWindowController::controlTextDidChange()
{
    if (!m_searchField || !allowsSearch())
        return;
    // Stored on each edit, so that tags 2 and 3 of performTextFinderActionWithTag find the newest
    // text even after the bar is gone.
    ZRFindPasteboard::setString(m_searchField->text());
    if (m_searchFieldEditor)
        m_searchFieldEditor->complete(searchSuggestionsForQuery(m_searchField->text()));
}

void ZRBrowserWindowController::performSearch()
{
    if (!allowsSearch() || !m_searchField) {
        QApplication::beep();
        return;
    }
    // Return in an empty field does nothing and doesn't beep.
    if (m_searchField->text().isEmpty())
        return;
    findInPage(m_searchField->text(), false);
}

void ZRBrowserWindowController::findInPage(const QString& text, bool backwards)
{
    if (!m_webView) {
        QApplication::beep();
        return;
    }
    const QWebEnginePage::FindFlags flags = backwards ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags();
    // The search answers asynchronously. The callback captures nothing, so it doesn't depend on
    // this controller still being there.
    m_webView->page()->findText(text, flags, [](const QWebEngineFindTextResult& result) {
        if (result.numberOfMatches() == 0)
            QApplication::beep();
    });
}

void ZRBrowserWindowController::performTextFinderAction(QObject* sender)
{
    // The sender carries its number in the property "tag"; without a sender or a tag it counts as
    // 1, which opens the search bar. validateMenuItem uses the same default.
    const QVariant tag = sender ? sender->property("tag") : QVariant();
    performTextFinderActionWithTag(tag.isValid() ? tag.toInt() : 1);
}

void ZRBrowserWindowController::performTextFinderActionWithTag(int tag)
{
    switch (tag) {
    case 1:
        if (!showSearchField(true))
            QApplication::beep();
        return;
    case 2:
    case 3:
        // Repeating a search needs stored text but no open bar; 2 searches forwards and 3
        // backwards.
        if (!allowsSearch() || ZRFindPasteboard::string().isEmpty()) {
            QApplication::beep();
            return;
        }
        findInPage(ZRFindPasteboard::string(), tag == 3);
        return;
    default:
        QApplication::beep();
    }
}

void ZRBrowserWindowController::navigate(int selectedSegment)
{
    if (!m_webView)
        return;
    // A segment other than 1 goes back.
    if (selectedSegment == 1)
        m_webView->forward();
    else
        m_webView->back();
}

void ZRBrowserWindowController::enableSpinner(bool enable)
{
    // May be called without a spinner, as deleting null does nothing.
    if (!enable) {
        delete m_spinner;
        return;
    }
    // populateWithHTMLContent and the loadStarted signal can both ask for a spinner during one
    // load; the second request ends here.
    if (m_spinner || !displaysSpinnerWhileLoading() || !m_webView || !m_webView->parentWidget())
        return;
    // The spinner belongs to the view's parent but not to its layout, so that it can lie over the
    // page. That is why it is placed by hand and raised above the view.
    m_spinner = new QProgressBar(m_webView->parentWidget());
    m_spinner->setObjectName(QStringLiteral("spinner"));
    // An empty range turns the bar into a busy indicator without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(m_spinner->sizeHint().boundedTo(QSize(120, 16)));
    placeSpinner();
    m_spinner->show();
    m_spinner->raise();
}

void ZRBrowserWindowController::placeSpinner()
{
    if (!m_spinner || !m_webView)
        return;
    const QRect frame = m_webView->geometry();
    // The view's corner is added because the search bar can push the view down. For a view of 800
    // by 600 at (0, 0) and a spinner of 120 by 16, the spinner goes to (340, 292).
    m_spinner->move(frame.topLeft() + QPoint((frame.width() - m_spinner->width()) / 2,
                                           (frame.height() - m_spinner->height()) / 2));
}

bool ZRBrowserWindowController::validateMenuItem(QAction* item) const
{
    if (!item)
        return false;
    // Actions are recognised by their object name, not their label; one whose name isn't tested
    // here counts as valid.
    const QString action = item->objectName();
    if (action == QLatin1String("performTextFinderAction")) {
        if (!allowsSearch())
            return false;
        const QVariant tagValue = item->property("tag");
        const int tag = tagValue.isValid() ? tagValue.toInt() : 1;
        if (tag == 1)
            return true;
        // Has to agree with performTextFinderActionWithTag, which beeps for the tags refused here.
        if (tag == 2 || tag == 3)
            return !ZRFindPasteboard::string().isEmpty();
        return false;
    }
    if (action == QLatin1String("zoomIn"))
        return canMakeTextLarger();
    if (action == QLatin1String("zoomOut"))
        return canMakeTextSmaller();
    return true;
}

// --- Window and page events ---

bool ZRBrowserWindowController::windowShouldClose(QWidget* window)
{
    // Other windows aren't managed here and may close.
    if (window != m_window.data())
        return true;
    // Must come before m_window is cleared, as saveFrame does nothing without it.
    saveFrame();
    QMainWindow* closing = m_window;
    m_window = nullptr;
    // From here on the closing window's events, such as its Hide, no longer reach eventFilter.
    closing->removeEventFilter(this);
    if (m_webView) {
        // As a child the view would be deleted together with the window. Without a parent it
        // outlives it and can be handed to stopLoadingAndReleaseWhenDone.
        m_webView->setParent(nullptr);
        stopLoadingAndReleaseWhenDone(m_webView);
    }
    // Cleared now rather than when the deletion runs, so that calls made in between find no window
    // and populateWithHTMLContent builds a new one.
    m_webView = nullptr;
    m_navigator = nullptr;
    m_spinner = nullptr;
    m_searchField = nullptr;
    m_searchFieldEditor = nullptr;
    m_contentView = nullptr;
    // Deferred, because the window is still handling its close event when this is reached from
    // eventFilter.
    closing->deleteLater();
    return true;
}

void ZRBrowserWindowController::webViewDidStartProvisionalLoadForFrame()
{
    // Also covers loads that the page starts itself, such as a followed link.
    enableSpinner(true);
}

void ZRBrowserWindowController::webViewDidFinishLoadForFrame()
{
    enableSpinner(false);
}

void ZRBrowserWindowController::webViewDidFailLoadForFrame()
{
    // A failed load must take the spinner away just like a finished one, or it would go on
    // turning.
    enableSpinner(false);
}

void ZRBrowserWindowController::webViewDidReceiveTitle(const QString&)
{
    // A new title is the sign to refresh the back and forward buttons; its text isn't used, and
    // the window keeps its own title.
    updateNavigator();
}

bool ZRBrowserWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.data()) {
        if (event->type() == QEvent::Close) {
            // When windowShouldClose answers false, the event is ignored and stops here, so the
            // window stays open. Otherwise it travels on to the window.
            if (!windowShouldClose(m_window)) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::Hide) {
            saveFrame();
        }
    } else if (watched == m_webView.data()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            placeSpinner();
    } else if (watched == m_searchField.data() && event->type() == QEvent::KeyPress) {
        // Returning true keeps the key from the line edit.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hideSearchField();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Context menu ---

QList<QAction*> ZRBrowserWindowController::webViewContextMenuItemsForElement(const QList<QAction*>& defaultMenuItems)
{
    static const QList<QWebEnginePage::WebAction> kept = {QWebEnginePage::CopyLinkToClipboard,
        QWebEnginePage::CopyImageToClipboard, QWebEnginePage::Copy, QWebEnginePage::Back, QWebEnginePage::Forward,
        QWebEnginePage::Stop, QWebEnginePage::Reload, QWebEnginePage::Cut, QWebEnginePage::Paste};
    QList<QAction*> items;
    for (QAction* item : defaultMenuItems) {
        if (item->isSeparator() || item->menu())
            continue;
        for (QWebEnginePage::WebAction action : kept) {
            // The default menu holds the page's own action objects, so comparing pointers
            // identifies an entry whatever its label or language. The entries keep the order of
            // the default menu, not that of the list above.
            if (m_webView && item == m_webView->pageAction(action)) {
                items.append(item);
                break;
            }
        }
    }
    // New actions get this controller as their parent, while the kept ones stay with their owner;
    // showContextMenu relies on that difference to delete just the new ones.
    auto* print = new QAction(ZRLocalizedString("Print..."), this);
    print->setObjectName(QStringLiteral("print"));
    connect(print, &QAction::triggered, this, [view = m_webView] {
        if (!view)
            return;
        // Printing goes on after this lambda returns, so the printer lives on the heap until
        // printFinished deletes it. If the dialog is cancelled, it is deleted at once.
        auto* printer = new QPrinter;
        QPrintDialog dialog(printer, view);
        if (dialog.exec() != QDialog::Accepted) {
            delete printer;
            return;
        }
        // Single shot, so that the end of a later print job doesn't delete this printer a second
        // time.
        QObject::connect(view, &QWebEngineView::printFinished, view, [printer] { delete printer; },
            Qt::SingleShotConnection);
        view->print(printer);
    });
    if (!items.isEmpty()) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        items.append(separator);
    }
    items.append(print);
    return items;
}

void ZRBrowserWindowController::showContextMenu(const QPoint& position)
{
    if (!m_webView)
        return;
    // Serves as the source of the default actions and isn't shown itself. It must stay until the
    // other menu, which borrows its actions, has closed.
    QMenu* standard = m_webView->createStandardContextMenu();
    QMenu menu(m_webView);
    const QList<QAction*> items = webViewContextMenuItemsForElement(standard->actions());
    menu.addActions(items);
    menu.exec(m_webView->mapToGlobal(position));
    // exec waits until the menu closes, so the actions are no longer on show here.
    for (QAction* item : items) {
        if (item->parent() == this)
            item->deleteLater();
    }
    standard->deleteLater();
}

// --- Navigation policy ---

bool ZRBrowserWindowController::isPathInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Canonical paths resolve symbolic links and "..", so a link in the folder that points
    // elsewhere doesn't count as inside. They are empty for files that don't exist, which are
    // therefore refused.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    // The added slash keeps out neighbours with a similar name: for the folder "/docs",
    // "/docs/a.html" is inside and "/docs2/a.html" is not.
    return canonicalPath == canonicalFolder || canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

bool ZRBrowserWindowController::isAcceptableFileURL(const QUrl& url) const
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    return acceptableFileURLExtensions().contains(QFileInfo(path).suffix())
        && isPathInsideFolder(path, acceptableFileURLFolder());
}

bool ZRBrowserWindowController::decidePolicyForNavigationAction(ZRWebPage*, const ZRWebNavigationAction& action)
{
    using Kind = ZRWebNavigationAction::Kind;
    // The window's own loads and its history: the page asked for them only through
    // what the window was told to show.
    if (action.isMainFrame && (action.kind == Kind::Typed || action.kind == Kind::BackForward
                                  || action.kind == Kind::Reload))
        return true;
    // Holds for subframes as well as the main frame, and whatever caused the request.
    if (isAcceptableFileURL(action.url))
        return true;
    // Only a click of the user on a link of the page goes to the desktop; requests
    // of scripts, redirects and frames are dropped.
    if (action.isMainFrameLinkClick()
        && (acceptableExternalURLSchemes().contains(action.url.scheme())
            || action.url.toString() == QLatin1String("about:blank")))
        QDesktopServices::openUrl(action.url);
    // The window itself doesn't load the address, even when the desktop was asked to open it.
    return false;
}

void ZRBrowserWindowController::runJavaScriptAlertPanelWithMessage(ZRWebPage*, const QString& message)
{
    QMessageBox alert(m_window);
    alert.setText(m_window ? m_window->windowTitle() : QString());
    alert.setInformativeText(message);
    alert.addButton(QMessageBox::Ok);
    runModal(alert);
}

bool ZRBrowserWindowController::runJavaScriptConfirmPanelWithMessage(ZRWebPage*, const QString& message)
{
    QMessageBox alert(m_window);
    alert.setText(m_window ? m_window->windowTitle() : QString());
    alert.setInformativeText(message);
    QPushButton* ok = alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(ok);
    // An outcome other than the OK button answers false to the page.
    return runModal(alert) == ok;
}
