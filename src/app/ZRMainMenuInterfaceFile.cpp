// The interface file "MainMenu": the menu bar. The main window shows it (this
// desktop has no menu bar of its own for applications), and its shortcuts work in
// every window of the application.
//
// Items whose commands come with later features are made disabled, with their
// outlet names, so that those features and the menu validation find them.

#include "app/ZRApplicationInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/about/ZRAboutPanelManager.h"
#include "platform/ZRLocalizedString.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {
QMenu* addMenu(QMenuBar* bar, const char* title, const char* objectName = nullptr)
{
    QMenu* menu = bar->addMenu(ZRLocalizedString(title));
    if (objectName)
        menu->setObjectName(QString::fromLatin1(objectName));
    // The menu bar's items are validated when their menus open and before their
    // shortcuts fire.
    setValidatesItems(menu, true);
    return menu;
}

QMenu* addSubmenu(QMenu* menu, const char* title, const char* objectName)
{
    QMenu* submenu = newSubmenu(menu, ZRLocalizedString(title), QString::fromLatin1(objectName));
    addSubmenuItem(menu, submenu->title(), submenu);
    return submenu;
}

// A submenu the controller fills when it opens (menuNeedsUpdate).
QMenu* addFilledSubmenu(QMenu* menu, const char* title, const char* objectName, ZRMainController* controller)
{
    QMenu* submenu = addSubmenu(menu, title, objectName);
    if (controller)
        setMenuNeedsUpdate(submenu, [controller](QMenu* opening) { controller->menuNeedsUpdate(opening); });
    return submenu;
}

// An item without action yet: made disabled under its outlet name, for the
// feature that gives it one.
QAction* addItem(QMenu* menu, const char* title, const QKeySequence& shortcut, const char* objectName, int tag = 0)
{
    QAction* item = menu->addAction(ZRLocalizedString(title));
    if (objectName)
        item->setObjectName(QString::fromLatin1(objectName));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    setTagOfItem(item, tag);
    item->setEnabled(false);
    return item;
}

// An item sending the named action to the target (the controller, unless named).
template <class Target, class Owner, class Sender>
QAction* addItem(QMenu* menu, const char* title, const QKeySequence& shortcut, Target* target, const char* actionName,
    void (Owner::*action)(Sender*), const char* objectName = nullptr, int tag = 0)
{
    QAction* item = addItem(menu, title, shortcut, objectName, tag);
    if (target)
        setItemAction(item, target, QString::fromLatin1(actionName), action);
    return item;
}

// The name and member of a controller action, as addItem takes them.
#define ZRControllerAction(member) #member, &ZRMainController::member
// The player's size and presentation. The sizes (tag: the percentage) are ticked
// at the player's magnification; when none matches, the controller shows the
// current-scale item, a label made here outside the menu, as the fourth item,
// so the sizes must stay the menu's first three items.
void addVideoMenu(QMenuBar* bar, ZRMainController* controller)
{
    QMenu* video = addMenu(bar, "Video");
    addItem(video, "Half Size", QKeySequence(Qt::ALT | Qt::Key_0), controller, ZRControllerAction(setScale), nullptr, 50);
    addItem(video, "Actual Size", QKeySequence(Qt::ALT | Qt::Key_1), controller, ZRControllerAction(setScale), nullptr,
        100);
    addItem(video, "Double Size", QKeySequence(Qt::ALT | Qt::Key_2), controller, ZRControllerAction(setScale), nullptr,
        200);
    auto* currentScale = new QAction(video);
    currentScale->setObjectName(QStringLiteral("currentScaleMenuItem"));
    currentScale->setEnabled(false);
    addItem(video, "Fit to Screen", QKeySequence(Qt::ALT | Qt::Key_3), controller,
        ZRControllerAction(fitPlayerWindowToScreen));
    // A step of the player's size, or of the help page's zoom while the help window is in front.
    addItem(video, "Increase Size", QKeySequence(QKeySequence::ZoomIn), controller, ZRControllerAction(increaseScale));
    addItem(video, "Decrease Size", QKeySequence(QKeySequence::ZoomOut), controller, ZRControllerAction(decreaseScale));
    video->addSeparator();
    addItem(video, "Rotate", QKeySequence(Qt::CTRL | Qt::Key_R), "rotateMenuItem");
    addItem(video, "Lock Aspect Ratio", {}, "aspectRatioLockMenuItem");
    video->addSeparator();
    addItem(video, "Presentation", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), "presentationMenuItem");
    // The presentation modes (tag: the mode), checked at the chosen one when it opens.
    QMenu* modes = addFilledSubmenu(video, "Presentation Mode", "presentationModeMenu", controller);
    addItem(modes, "Fit to Screen", {}, controller, ZRControllerAction(setPresentationModeFromMenuItem), nullptr, 0);
    addItem(modes, "Fill Screen", {}, controller, ZRControllerAction(setPresentationModeFromMenuItem), nullptr, 1);
    addItem(modes, "Current Size", {}, controller, ZRControllerAction(setPresentationModeFromMenuItem), nullptr, 2);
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
    addItem(application, "About Movra", {}, &ZRAboutPanelManager::aboutPanelManager(), "orderFrontStandardAboutPanel",
        &ZRAboutPanelManager::orderFrontStandardAboutPanel, "aboutMenuItem");
    application->addSeparator();
    addItem(application, "Preferences...", QKeySequence::Preferences, controller, ZRControllerAction(showPreferences),
        "preferencesMenuItem");
    application->addSeparator();
    addItem(application, "Quit Movra", QKeySequence::Quit, controller, ZRControllerAction(quit), "quitMenuItem");

    QMenu* file = addMenu(bar, "File");
    addItem(file, "New Playlist", QKeySequence::New, controller, ZRControllerAction(addContainer), nullptr, 1);
    addItem(file, "New Folder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), controller,
        ZRControllerAction(addContainer), nullptr, 0);
    // The edit item (tag 1) clicks the browser's edit button, which shows the press.
    addItem(file, "New Smart Playlist...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), controller,
        ZRControllerAction(addSmartPlaylist), "addSmartGroupMenuItem");
    addItem(file, "Edit Smart Playlist...", {}, controller, ZRControllerAction(editSmartPlaylist),
        "editSmartGroupMenuItem", 1);
    file->addSeparator();
    // The Open and Add panel: tag 1 adds.
    addItem(file, "Open...", QKeySequence::Open, controller, ZRControllerAction(openFile), "openMenuItem", 0);
    addItem(file, "Add to Library...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), controller,
        ZRControllerAction(openFile), "addMenuItem", 1);
    addItem(file, "Open URL...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), controller,
        ZRControllerAction(openURL), "openURLMenuItem");
    file->addSeparator();
    addFilledSubmenu(file, "Convert", "conversionMenu", controller);
    file->addSeparator();
    addItem(file, "Clear Temporary Storage", {}, controller, ZRControllerAction(clearPlaylist),
        "clearTemporaryStorageMenuItem");

    QMenu* edit = addMenu(bar, "Edit");
    addItem(edit, "Find", QKeySequence::Find, controller, ZRControllerAction(performTextFinderAction), "findMenuItem");
    edit->addSeparator();
    // The info panel on its tags chapter, and on the names of several movies.
    addItem(edit, "Info", QKeySequence(Qt::CTRL | Qt::Key_I), controller, ZRControllerAction(showMovieInfo),
        "infoMenuItem", 0);
    addItem(edit, "Batch Rename...", {}, controller, ZRControllerAction(showMovieInfo), "batchRenameMenuItem", 1);
    // The ratings (tag: the stars), checked at the common rating when the menu opens.
    QMenu* rating = addFilledSubmenu(edit, "Rating", "ratingMenu", controller);
    const char* const ratings[] = { "None", "\u2605", "\u2605\u2605", "\u2605\u2605\u2605", "\u2605\u2605\u2605\u2605",
        "\u2605\u2605\u2605\u2605\u2605" };
    for (int stars = 0; stars <= 5; ++stars)
        addItem(rating, ratings[stars], {}, controller,
            ZRControllerAction(setRating), nullptr, stars);
    edit->addSeparator();
    addItem(edit, "Merge Movie Sequence...", {}, controller, ZRControllerAction(mergeSequence), "mergeSequenceMenuItem");
    addItem(edit, "Split Movie Sequence...", {}, controller, ZRControllerAction(splitSequence), "splitSequenceMenuItem");

    QMenu* view = addMenu(bar, "View");
    // Start-up aims it at the library visibility switch.
    addItem(view, "Hide Library", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), "libraryListVisibilityMenuItem");
    view->addSeparator();
    addFilledSubmenu(view, "Sort By", "sortMenu", controller);
    addFilledSubmenu(view, "Rearrange", "rearrangeMenu", controller);
    addFilledSubmenu(view, "Columns", "columnMenu", controller);
    view->addSeparator();
    // The two settings, told apart by the item's name.
    addItem(view, "Hover Playback Controls", {}, controller, ZRControllerAction(setBooleanSettingFromMenuItem),
        "hoverPlaybackControlsMenuItem");
    addItem(view, "Dedicated Player Window", {}, controller, ZRControllerAction(setBooleanSettingFromMenuItem),
        "dedicatedPlayerWindowMenuItem");

    // Filled when it opens (the library menu), above its last item: the library
    // folder's menu, filled while the library menu is open.
    QMenu* library = addMenu(bar, "Library", "libraryMenu");
    addFilledSubmenu(library, "Library Folder", "libraryFolderMenu", controller);

    // Start-up aims the items that mirror buttons at their buttons.
    QMenu* playback = addMenu(bar, "Playback");
    addItem(playback, "Play", QKeySequence(Qt::Key_Space), "playPauseMenuItem");
    addItem(playback, "Previous Movie", QKeySequence(Qt::CTRL | Qt::Key_Left), "previousMovieMenuItem");
    addItem(playback, "Next Movie", QKeySequence(Qt::CTRL | Qt::Key_Right), "nextMovieMenuItem");
    playback->addSeparator();
    addItem(playback, "Mute", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), "muteMenuItem");
    // Its title follows the window (the validation sets it).
    addItem(playback, "Show Remote Control Interface", {}, controller, ZRControllerAction(toggleRemoteControlInterface),
        "remoteControlInterfaceMenuItem");
    playback->addSeparator();
    addFilledSubmenu(playback, "Last Watched", "lastWatchedMenu", controller);

    addVideoMenu(bar, controller);

    QMenu* window = addMenu(bar, "Window");
    addItem(window, "Main Window", QKeySequence(Qt::CTRL | Qt::Key_1), controller, ZRControllerAction(showMainWindow),
        "mainWindowMenuItem");

    QMenu* help = addMenu(bar, "Help", "helpMenu");
    addItem(help, "Movra Help", QKeySequence::HelpContents, controller, ZRControllerAction(help), "helpMenuItem");
    help->addSeparator();
    addItem(help, "Movra Home Page", {}, controller, ZRControllerAction(goHome), "goHomeMenuItem");
    addItem(help, "Send Mail to Support", {}, controller, ZRControllerAction(sendMail), "sendMailMenuItem");
    addItem(help, "What's New", {}, controller, ZRControllerAction(news), "newsMenuItem");
    help->addSeparator();
    addItem(help, "Integrate with Web Browser...", {}, controller, ZRControllerAction(integrateWithBrowser),
        "integrateWithBrowserMenuItem");
    return { bar };
}
