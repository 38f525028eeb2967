#include "app/ZRApplication.h"

#include "acquisition/opening/ZRURLHandlerCommand.h"
#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"
#include "acquisition/web/ZRWebMovieResolver.h"
#include "app/ZRMainController.h"
#include "foundation/gui/ZRWindowActivationOrder.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "kit/web/ZRBrowserWindowController.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/ZRApplicationService.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/ZRTerminationSignals.h"
#include "platform/ZRUserSession.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZRUserInterfaceItemSearch.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractEventDispatcher>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
const QString kServiceName = QStringLiteral("com.orbitfold.Movra");

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// The widget of a top-level window.
QWidget* widgetOfWindow(QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// Whether a move without buttons reaches a widget: Qt hands such moves only to
// widgets that track the mouse, walking up from the widget under the pointer.
bool moveReachesTrackingWidget(QWindow* window, const QPointF& position)
{
    QWidget* topLevel = widgetOfWindow(window);
    if (!topLevel)
        return false;
    QWidget* widget = topLevel->childAt(position.toPoint());
    for (QWidget* view = widget ? widget : topLevel; view; view = view->parentWidget()) {
        if (view->hasMouseTracking())
            return true;
        if (view->isWindow())
            break;
    }
    return false;
}

// The files among the URLs.
QStringList localPathsOfURLs(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Files go to the controller as the system's open requests did; every other URL
// (a "movra:" link of a web page, an address) is a get-URL command.
void openHandedURLs(ZRMainController* controller, const QList<QUrl>& urls)
{
    if (const QStringList paths = localPathsOfURLs(urls); !paths.isEmpty())
        controller->applicationOpenFiles(paths);
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            ZRURLHandlerCommand(url.toString(QUrl::FullyEncoded)).performDefaultImplementation();
    }
}

QList<QUrl> urlsOfArguments(const QStringList& arguments)
{
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        // A path (absolute or relative) unless it names a URL scheme of two letters
        // or more ("c:" is no scheme here).
        if (url.isValid() && url.scheme().size() > 1 && !QFileInfo::exists(argument))
            urls.append(url);
        else
            urls.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
    }
    return urls;
}
} // namespace

ZRApplication::ZRApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Movra"));
    setOrganizationDomain(QStringLiteral("orbitfold.com"));
    setApplicationVersion(QStringLiteral(MOVRA_VERSION));
    setDesktopFileName(kServiceName);
    // The menu bar stays in the main window; its shortcuts work in every window.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Closing the last window never ends the application: only quitting does.
    setQuitOnLastWindowClosed(false);
    ZRInstallLocalizedStringTable();
}

ZRApplication::~ZRApplication() { ZRUserDefaults::standardUserDefaults().synchronize(); }

ZRApplication* ZRApplication::sharedApplication() { return qobject_cast<ZRApplication*>(QCoreApplication::instance()); }

int ZRApplication::run()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Movra video library"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitOption(QStringLiteral("quit-after-launch"),
        QStringLiteral("Start, then quit at once (used to check that the application starts)."));
    parser.addOption(quitOption);
    parser.addPositionalArgument(
        QStringLiteral("files"), QStringLiteral("Movies, folders or libraries to open."), QStringLiteral("[files...]"));
    if (!parser.parse(arguments())) {
        qWarning("%s", qPrintable(parser.errorText()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QList<QUrl> urls = urlsOfArguments(parser.positionalArguments());

    // One Movra per session: a later start hands its files to the first and ends.
    m_service = new ZRApplicationService(kServiceName, this);
    if (ZRApplicationService::isSessionBusConnected() && !m_service->registerService()) {
        if (ZRApplicationService::handOver(kServiceName, urls))
            return 0;
        ZRLog(QStringLiteral("cannot reach <%1>").arg(kServiceName));
        return 1;
    }

    // Every end of the process goes through the one shutdown.
    m_terminationSignals = new ZRTerminationSignals(this);
    connect(m_terminationSignals, &ZRTerminationSignals::terminationRequested, this,
        [this](int) { terminate(m_terminationSignals); });
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { terminate(this); });
    connect(this, &QCoreApplication::aboutToQuit, this, [this] { runShutdownOnce(this); });

    // The window in front is the one activated last.
    ZRWindowActivationOrder::startFollowing();
    // The main interface file makes the controller its owner and delegate.
    ZRMainController* controller = ZRMainController::makeDefaultController();
    ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), controller);
    // The help viewer exists before launching ends: it answers the Help menu's
    // search and opens a page asked for in its settings.
    ZRHelpManager::helpManager();
    // The updater's wrapper plans the automatic checks (Check for Updates targets it);
    // its Updates submenu follows the About item, the Help menu gets its search field.
    ZRUpdaterWrapper& updater = ZRUpdaterWrapper::sharedUpdaterWrapper();
    if (QMenuBar* bar = controller->mainMenu()) {
        if (auto* help = bar->findChild<QMenu*>(QStringLiteral("helpMenu")))
            ZRUserInterfaceItemSearch::installSearchField(help);
        if (auto* application = bar->findChild<QMenu*>(QStringLiteral("applicationMenu"))) {
            const QList<QAction*> items = application->actions();
            application->insertAction(items.size() > 1 ? items.at(1) : nullptr, updater.controlsSubmenuItem());
        }
    }
    controller->applicationWillFinishLaunching();

    connect(m_service, &ZRApplicationService::activateRequested, controller,
        [controller] { controller->applicationShouldHandleReopen(false); });
    connect(m_service, &ZRApplicationService::openRequested, controller,
        [controller](const QList<QUrl>& handed) { openHandedURLs(controller, handed); });
    m_userSession = new ZRUserSession(this);
    connect(m_userSession, &ZRUserSession::sessionDidBecomeActive, controller,
        [controller] { controller->userSessionDidBecomeActive(); });
    connect(m_userSession, &ZRUserSession::sessionDidResignActive, controller,
        [controller] { controller->userSessionDidResign(); });
    connect(this, &QGuiApplication::applicationStateChanged, controller, [controller](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            controller->applicationDidBecomeActive();
        else if (state == Qt::ApplicationInactive)
            controller->applicationDidResignActive();
    });
    // The window's update after each pass of the event loop.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        &ZRApplication::windowsDidUpdate);

    // Files and URLs on the command line arrive before the launch ends, as the
    // system's open requests did.
    openHandedURLs(controller, urls);

    controller->applicationDidFinishLaunching();
    if (m_didShutDown)
        return 0;
    if (parser.isSet(quitOption))
        QTimer::singleShot(0, this, [this] { terminate(this); });
    const int status = exec();
    runShutdownOnce(this);
    // Web pages go before the application object.
    ZRSelfDesctructingWebMovieLoader::destructAll();
    ZRBrowserWindowController::releaseAllWindows();
    // A resolution blocks at most 5 s in each fetch.
    ZRWebMovieResolver::waitForRunningResolutions(6000);
    return status;
}

namespace {
ZRApplication::ZRTerminationObserver& terminationObserver()
{
    static ZRApplication::ZRTerminationObserver observer;
    return observer;
}
} // namespace

void ZRApplication::setTerminationObserver(ZRTerminationObserver observer) { terminationObserver() = std::move(observer); }

void ZRApplication::terminate(QObject* sender)
{
    if (terminationObserver()) {
        terminationObserver()(sender);
        return;
    }
    ZRApplication* application = sharedApplication();
    if (!application) {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->applicationShouldTerminate(sender);
        return;
    }
    if (application->m_terminating)
        return;
    application->m_terminating = true;
    application->runShutdownOnce(sender);
    QCoreApplication::exit(0);
}

void ZRApplication::runShutdownOnce(QObject* sender)
{
    if (m_didShutDown)
        return;
    m_didShutDown = true;
    m_terminating = true;
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->applicationShouldTerminate(sender);
    ZRUserDefaults::standardUserDefaults().synchronize();
}

void ZRApplication::windowsDidUpdate()
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller || m_terminating || m_updateScheduled)
        return;
    m_updateScheduled = true;
    if (ZRMainWindow* window = controller->mainWindow(); window && window->isVisible())
        controller->windowDidUpdate(window);
    m_updateScheduled = false;
}

bool ZRApplication::notify(QObject* receiver, QEvent* event)
{
    // While the remote-control interface shows, keys go to it before the menus'
    // shortcuts can take them.
    if (event->type() == QEvent::ShortcutOverride && ZRRemoteInterfaceWindow::isVisible()) {
        event->accept();
        return true;
    }
    if (receiver && receiver->isWindowType() && ZRMainController::defaultController())
        return routeWindowEvent(static_cast<QWindow*>(receiver), event);
    return QApplication::notify(receiver, event);
}

bool ZRApplication::routeWindowEvent(QWindow* window, QEvent* event)
{
    ZRMainController* controller = ZRMainController::defaultController();
    bool dismissesRemoteInterface = false;
    bool showsPlaybackControls = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            dismissesRemoteInterface = showsPlaybackControls = true;
        break;
    case QEvent::MouseButtonRelease:
        showsPlaybackControls = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() == Qt::NoButton)
            dismissesRemoteInterface = showsPlaybackControls = moveReachesTrackingWidget(window, mouse->position());
        else
            showsPlaybackControls = mouse->buttons() & Qt::LeftButton;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key())) {
            controller->flagsChanged(key);
            break;
        }
        if (event->type() == QEvent::KeyPress && ZRRemoteInterfaceWindow::isVisible()
            && controller->handleKeyDown(key, true))
            return true;
        // The player's keys come before the focused view's.
        if (event->type() == QEvent::KeyPress && !ZRRemoteInterfaceWindow::isVisible()
            && qobject_cast<ZRPlayerWindowPrototype*>(widgetOfWindow(window))
            && ZRPlayerWindowPrototype::offerKeyPress(key))
            return true;
        break;
    }
    default:
        break;
    }
    if (dismissesRemoteInterface)
        ZRRemoteInterfaceWindow::vanishAndClose();
    if (!showsPlaybackControls)
        return QApplication::notify(window, event);
    const bool again
        = controller->showPlayerWindowAndPlaybackControlsByFadingIn(true, true, static_cast<QInputEvent*>(event));
    const bool result = QApplication::notify(window, event);
    if (again)
        controller->showPlayerWindowAndPlaybackControlsByFadingIn(true, true, nullptr);
    return result;
}
