#include "app/ZRApplication.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCommandLineParser>
#include <QTimer>

ZRApplication::ZRApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Movra"));
    setOrganizationDomain(QStringLiteral("orbitfold.com"));
    setApplicationVersion(QStringLiteral(MOVRA_VERSION));
    setDesktopFileName(QStringLiteral("com.orbitfold.Movra"));
    ZRInstallLocalizedStringTable();
}

ZRApplication::~ZRApplication() { ZRUserDefaults::standardUserDefaults().synchronize(); }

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

    ZRMainController* controller = ZRMainController::makeDefaultController();
    // The help viewer exists before launching ends: it answers the Help menu's
    // search and opens a page asked for in its settings.
    ZRHelpManager::helpManager();
    // The updater's wrapper plans the automatic checks (Check for Updates targets it).
    // Still to come with the main window's menus: the items that reach these (Help
    // with its search field, ZRUserInterfaceItemSearch::installSearchField; "Check for
    // Updates..." and the Updates submenu, controlsSubmenuItem; About, aboutPanelManager).
    ZRUpdaterWrapper::sharedUpdaterWrapper();
    controller->applicationWillFinishLaunching();
    // The main window proper comes with the main window's interface.
    ZRMainWindow window;
    window.setWindowTitle(QStringLiteral("Movra"));
    window.resize(960, 600);
    controller->setMainWindow(&window);
    controller->applicationDidFinishLaunching();
    controller->showMainWindowByFadingIn(false);
    if (parser.isSet(quitOption))
        QTimer::singleShot(0, this, &QApplication::quit);
    const int status = exec();
    controller->setMainWindow(nullptr);
    ZRBrowserWindowController::releaseAllWindows();
    return status;
}
