// The interface file "MainMenu": the menu bar. The main window shows it (this
// desktop has no menu bar of its own for applications), and its shortcuts work in
// every window of the application.
//
// Items whose commands come with later features are made disabled, with their
// outlet names, so that those features and the menu validation find them.

#include "app/ZRApplicationInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/ZRLocalizedString.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
using ZRMenuAction = void (ZRMainController::*)(QObject*);

QMenu* addMenu(QMenuBar* bar, const char* title, const char* objectName = nullptr)
{
    QMenu* menu = bar->addMenu(ZRLocalizedString(title));
    if (objectName)
        menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

QMenu* addSubmenu(QMenu* menu, const char* title, const char* objectName)
{
    QMenu* submenu = menu->addMenu(ZRLocalizedString(title));
    submenu->setObjectName(QString::fromLatin1(objectName));
    return submenu;
}

// An item aimed at the controller, or a disabled one when there is no action yet.
QAction* addItem(QMenu* menu, const char* title, const QKeySequence& shortcut, ZRMainController* controller,
    ZRMenuAction action, const char* objectName = nullptr, int tag = 0)
{
    QAction* item = menu->addAction(ZRLocalizedString(title));
    if (objectName)
        item->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    item->setProperty("tag", tag);
    if (controller && action)
        QObject::connect(item, &QAction::triggered, controller, [controller, action, item] { (controller->*action)(item); });
    else
        item->setEnabled(false);
    return item;
}
} // namespace

QList<QObject*> ZRBuildMainMenuInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("mainMenu"));
    bar->setNativeMenuBar(false);

    // The application menu; start-up inserts "Check for Updates..." as its second item.
    QMenu* application = addMenu(bar, "Movra", "applicationMenu");
    // Still to come with the about panel.
    addItem(application, "About Movra", {}, controller, nullptr, "aboutMenuItem");
    application->addSeparator();
    addItem(application, "Preferences...", QKeySequence::Preferences, controller, &ZRMainController::showPreferences,
        "preferencesMenuItem");
    application->addSeparator();
    addItem(application, "Quit Movra", QKeySequence::Quit, controller, &ZRMainController::quit, "quitMenuItem");

    QMenu* file = addMenu(bar, "File");
    addItem(file, "New Playlist", QKeySequence::New, controller, &ZRMainController::addContainer, nullptr, 1);
    addItem(file, "New Folder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), controller,
        &ZRMainController::addContainer, nullptr, 0);
    // The edit item (tag 1) clicks the browser's edit button, which shows the press.
    addItem(file, "New Smart Playlist...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), controller,
        &ZRMainController::addSmartPlaylist, "addSmartGroupMenuItem");
    addItem(file, "Edit Smart Playlist...", {}, controller, &ZRMainController::editSmartPlaylist,
        "editSmartGroupMenuItem", 1);
    file->addSeparator();
    // The Open and Add panel: tag 1 adds.
    addItem(file, "Open...", QKeySequence::Open, controller, &ZRMainController::openFile, "openMenuItem", 0);
    addItem(file, "Add to Library...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), controller,
        &ZRMainController::openFile, "addMenuItem", 1);
    addItem(file, "Open URL...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), controller,
        &ZRMainController::openURL, "openURLMenuItem");
    file->addSeparator();
    addSubmenu(file, "Library Folder", "libraryFolderMenu");
    addSubmenu(file, "Convert", "conversionMenu");
    file->addSeparator();
    addItem(file, "Clear Temporary Storage", {}, controller, &ZRMainController::clearPlaylist,
        "clearTemporaryStorageMenuItem");

    QMenu* edit = addMenu(bar, "Edit");
    addItem(edit, "Find", QKeySequence::Find, controller, &ZRMainController::performTextFinderAction, "findMenuItem");
    edit->addSeparator();
    // The info panel on its tags chapter, and on the names of several movies.
    addItem(edit, "Info", QKeySequence(Qt::CTRL | Qt::Key_I), controller, &ZRMainController::showMovieInfo,
        "infoMenuItem", 0);
    addItem(edit, "Batch Rename...", {}, controller, &ZRMainController::showMovieInfo, "batchRenameMenuItem", 1);
    addSubmenu(edit, "Rating", "ratingMenu");

    QMenu* view = addMenu(bar, "View");
    // Start-up aims it at the library visibility switch.
    addItem(view, "Hide Library", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), controller, nullptr,
        "libraryListVisibilityMenuItem");
    view->addSeparator();
    addSubmenu(view, "Sort By", "sortMenu");
    addSubmenu(view, "Rearrange", "rearrangeMenu");
    addSubmenu(view, "Columns", "columnMenu");
    view->addSeparator();
    // Still to come with the playback controls and the dedicated player window.
    addItem(view, "Hover Playback Controls", {}, controller, nullptr, "hoverPlaybackControlsMenuItem");
    addItem(view, "Dedicated Player Window", {}, controller, nullptr, "dedicatedPlayerWindowMenuItem");

    // Filled when it opens (the library menu).
    addMenu(bar, "Library", "libraryMenu");

    // Start-up aims the items that mirror buttons at their buttons.
    QMenu* playback = addMenu(bar, "Playback");
    addItem(playback, "Play", QKeySequence(Qt::Key_Space), controller, nullptr, "playPauseMenuItem");
    addItem(playback, "Previous Movie", QKeySequence(Qt::CTRL | Qt::Key_Left), controller, nullptr,
        "previousMovieMenuItem");
    addItem(playback, "Next Movie", QKeySequence(Qt::CTRL | Qt::Key_Right), controller, nullptr, "nextMovieMenuItem");
    playback->addSeparator();
    addItem(playback, "Mute", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), controller, nullptr, "muteMenuItem");
    addItem(playback, "Actual Size", QKeySequence(Qt::CTRL | Qt::Key_0), controller, nullptr, "currentScaleMenuItem");
    addItem(playback, "Rotate", QKeySequence(Qt::CTRL | Qt::Key_R), controller, nullptr, "rotateMenuItem");
    addItem(playback, "Lock Aspect Ratio", {}, controller, nullptr, "aspectRatioLockMenuItem");
    addItem(playback, "Presentation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), controller, nullptr,
        "presentationMenuItem");
    addSubmenu(playback, "Presentation Mode", "presentationModeMenu");
    QAction* remote = addItem(playback, "Show Remote Control Interface", {}, controller,
        &ZRMainController::toggleRemoteControlInterface, "remoteControlInterfaceMenuItem");
    QObject::connect(playback, &QMenu::aboutToShow, remote, [remote] {
        remote->setText(ZRLocalizedString(
            ZRRemoteInterfaceWindow::isVisible() ? "Hide Remote Control Interface" : "Show Remote Control Interface"));
    });
    playback->addSeparator();
    addSubmenu(playback, "Last Watched", "lastWatchedMenu");

    QMenu* window = addMenu(bar, "Window");
    addItem(window, "Main Window", QKeySequence(Qt::CTRL | Qt::Key_1), controller, &ZRMainController::showMainWindow,
        "mainWindowMenuItem");

    QMenu* help = addMenu(bar, "Help");
    addItem(help, "Movra Help", QKeySequence::HelpContents, controller, &ZRMainController::help, "helpMenuItem");
    help->addSeparator();
    addItem(help, "Movra Home Page", {}, controller, &ZRMainController::goHome, "goHomeMenuItem");
    addItem(help, "Send Mail to Support", {}, controller, &ZRMainController::sendMail, "sendMailMenuItem");
    addItem(help, "What's New", {}, controller, &ZRMainController::news, "newsMenuItem");
    help->addSeparator();
    addItem(help, "Integrate with Web Browser...", {}, controller, &ZRMainController::integrateWithBrowser,
        "integrateWithBrowserMenuItem");
    return { bar };
}
