// The start-up of the application in its order (docs/start-up-and-shutdown.md) and
// the user's scripts.

#include "app/ZRMainController.h"

#include "app/ZRButtonImage.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMimeDataExtensions.h"
#include "app/ZRUserScript.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewSliderWindow.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/gui/ZRExportSettingsDialog.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRObjectExtensions.h"
#include "foundation/movies/ZRMovieFrameThumbnail.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/search/ZRSortStringCache.h"
#include "playback/ZRMovieView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The list is built on the first call and shared by reference afterwards. It goes to the settings
// import below, so a new script key belongs here as well.
const QStringList& scriptKeys()
{
    static const QStringList keys { QStringLiteral("Pre-Startup Scripts"), QStringLiteral("Post-Startup Scripts"),
        QStringLiteral("Termination Scripts") };
    return keys;
}

// The distance is rounded to whole pixels: a view at x 20 with distance 12.6 moves by 13 to x 7. A
// negative distance moves it right, and a null view is ignored.
void moveLeft(QWidget* view, double distance)
{
    if (view)
        view->move(view->x() - int(std::lround(distance)), view->y());
}

void setNaturalWidth(QAbstractButton* button, const QString& title)
{
    if (!button)
        return;
    button->setText(title);
    // The text must be set first, since the size hint is computed from it. The button gets 6
    // pixels more than its natural width and keeps its height.
    button->resize(button->sizeHint().width() + 6, button->height());
}
} // namespace

void ZRMainControllerApplication::applicationWillFinishLaunching()
{
    // The shared image loader is the movie-image loader, whose maximum size the
    // group view's preview size sets. Movie files get thumbnails through the movie
    // layer; exporters get their dialog.
    ZRBackgroundMovieRepresentationImageLoader::sharedLoader();
    // The handler looks the loader up at each call instead of capturing it, so a size that arrives
    // while there is no loader is simply dropped.
    ZRGroupView::setMaximumPreviewSizeHandler([](const QSize& size) {
        if (ZRBackgroundMovieRepresentationImageLoader* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader())
            loader->setMaximumSize(QSizeF(size));
    });
    ZRInstallMovieFrameThumbnailProvider();
    ZRExportSettingsDialog::install();
    // New shields show what lies beneath them, so that they can mask changes of the
    // player's layout.
    ZRShieldWindow::setShowsScreenshot(true);
    ZRUserDefaults& userDefaults = defaults();
    // The scripts run with the user's rights: only the user's own settings name them.
    userDefaults.importUserDefaultsFromDomain(QStringLiteral("com.orbitfold.Tessaly"), scriptKeys());
    // Registered values are fallbacks: a value the user has stored wins over them. The names in
    // the loop below all default to true.
    ZRDictionary registered = ZRDictionary::create();
    for (const char* key :
        { "Group Search Criterion: Name", "Group Search Criterion: Metadata", "Menu Search Criterion: Name",
            "Menu Search Criterion: Metadata", "Web Clip Search: YouTube", "Ignore AVCHD Bundles", "Swap Dock Counters",
            "Draw Images Directly", "Hover Cover Headers", "Subdivide By Library Folder: Indicate Availability",
            "Subsmart Groups Infer Dates", "ZRHelpManager: List Anchors In Submenus",
            // The flat look belongs to the newest system versions, which we answer to.
            "ZRFlatUserInterfaceDrawing" })
        registered.setBool(true, QString::fromLatin1(key));
    // This fallback is derived from another setting: with "Loop Group Movies" on it is 1,
    // otherwise 0. It has to be read after the import above, or an imported value would not count.
    registered.setInteger(
        userDefaults.boolForKey(QStringLiteral("Loop Group Movies")) ? 1 : 0, QStringLiteral("Continue: Mode"));
    userDefaults.registerDefaults(registered);
}

// The steps depend on their order. The first scripts have returned before the interface is loaded,
// the views are prepared before the library fills them, and the window is shown after its size,
// selection and titles are set. Later steps test most views for null, so an interface without one
// of them still starts.
void ZRMainControllerApplication::applicationDidFinishLaunching()
{
    ZRMainController& controller = controllerOf(this);
    // 1.
    runScriptsForTimeKey(QStringLiteral("Pre-Startup Scripts"));
    // 2, 3. The session's changes reach the playback through the application object;
    // mounts and unmounts refresh the library.
    controller.startWatchingVolumeMounts();
    // The controller is the context object of the connection, so Qt drops the connection when the
    // controller is destroyed and the captured reference is not used after that.
    if (ZRBackgroundMovieRepresentationImageLoader* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader())
        QObject::connect(loader, &ZRBackgroundMovieRepresentationImageLoader::maximumSizeChange, &controller,
            [&controller] { controller.previewSizeDidChange(); });
    // The player layer's load-state changes (movieLoadStateDidChange) are connected
    // with the player's views below (connectPlayerViews).
    // 4.
    if (!controller.establishCrawlerServer())
        ZRLog(QStringLiteral("cannot establish crawler server"));
    // 5. The loader logs "cannot load <MainWindow.nib>" and beeps.
    if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller)) {
        // Without the main interface the start-up ends here: no library is loaded, no window is
        // shown and the later scripts do not run.
        quitGracefully(false);
        return;
    }
    // 6.
    if (m_mainMenu && !m_mainMenu->actions().isEmpty()) {
        if (QMenu* applicationMenu = m_mainMenu->actions().first()->menu()) {
            auto* update = new QAction(ZRLocalizedString("Check for Updates..."), applicationMenu);
            update->setObjectName(QStringLiteral("checkForUpdatesMenuItem"));
            // The action is both sender and context, so the connection and the captured pointer
            // last exactly as long as the action.
            QObject::connect(update, &QAction::triggered, update,
                [update] { ZRUpdaterWrapper::sharedUpdaterWrapper().checkForUpdates(update); });
            // The list is taken before the insertion. With two or more entries the new one goes in
            // front of the second, so A, B becomes A, new, B. With fewer, the null position makes
            // insertAction append it.
            const QList<QAction*> items = applicationMenu->actions();
            applicationMenu->insertAction(items.size() > 1 ? items.at(1) : nullptr, update);
        }
    }
    // 7. The views the later steps take out of the window stay in the window's
    // hidden holder while they are out (Qt's parents keep them).
    prepareMainWindowViews();
    // 9. The movie layer needs no initialising.
    // 10.
    controller.createRemoteControl();
    // This has to follow the loading of the interface, because it pairs menu items with buttons
    // that must exist by then.
    prepareMenuItemsForStartUp();
    // 16. The player layer's end-of-movie call comes with the player's views
    // (connectPlayerViews).
    // 17.
    ZRInvalidateSortStringCache();
    // 18.
    controller.loadLibraryWithDatabase(QString(), true);
    // 19.
    if (defaults().boolForKey(QStringLiteral("Forget Rotation")))
        defaults().removeObjectForKey(QStringLiteral("Rotated Movies"));
    // 20.
    controller.resetPlayerStateForLaunch();
    // 21, 22.
    if (m_libraryList) {
        m_libraryList->setFocus();
        // The outline, the grid and the group list all get their types from ZRLibraryDragTypes, so
        // a type added there reaches all three.
        m_libraryList->registerForDraggedTypes(ZRLibraryDragTypes());
        m_libraryList->setIndentationPerLevel(13);
        m_libraryList->sizeLastColumnToFit();
        m_libraryList->setAutoresizesOutlineColumn(false);
        m_libraryList->setAutosaveExpandedItems(false);
    }
    // 23.
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    // 24.
    if (ZRMovieView* playerView = controller.playerView()) {
        // The player view's settings are made before its signals are connected, so
        // connectPlayerViews finds it already set up.
        playerView->setControllerVisible(false);
        playerView->setPreservesAspectRatio(false);
        controller.connectPlayerViews();
    }
    // 25, 26.
    if (QWidget* groupView = controller.groupView()) {
        ZRMoviePreviewSliderWindow::setScrolledAnchorView(groupView);
        // The search starts at the grid itself and climbs through its parents. It stops at the
        // nearest scroll area, so outer ones keep their own colours.
        for (QWidget* view = groupView; view; view = view->parentWidget()) {
            if (auto* scroll = qobject_cast<QAbstractScrollArea*>(view)) {
                QPalette palette = scroll->viewport()->palette();
                palette.setColor(QPalette::Window, ZRMovieView::backgroundColor());
                scroll->viewport()->setPalette(palette);
                scroll->viewport()->setAutoFillBackground(true);
                break;
            }
        }
        groupView->setAcceptDrops(true);
        // setAcceptDrops is a plain switch and cannot hold a list of types, so the types are kept
        // beside it as a dynamic property.
        groupView->setProperty("registeredDraggedTypes", ZRLibraryDragTypes());
    }
    if (QWidget* groupList = controller.groupList()) {
        groupList->setAcceptDrops(true);
        groupList->setProperty("registeredDraggedTypes", ZRLibraryDragTypes());
    }
    // 27.
    const bool locked = !defaults().boolForKey(QStringLiteral("Variable Aspect Ratio"));
    // The setting is stored the other way round: the lock is on when "Variable Aspect Ratio" is
    // off or absent. Switch and menu item take the same value, so they start in agreement.
    setOnState(controller.aspectRatioLockSwitch(), locked);
    setOnState(m_aspectRatioLockMenuItem, locked);
    // 28.
    setButtonImageNamed(controller.rotateButton(), defaults().boolForKey(QStringLiteral("Rotate Counterclockwise"))
            ? QStringLiteral("ZRRotateCounterclockwise")
            : QStringLiteral("ZRRotateClockwise"));
    // 29.
    const QString customSize = defaults().stringForKey(QStringLiteral("Custom Size"));
    // The resize happens inside the condition, which is why the first branch is empty. It is tried
    // only if a size is stored and the default is not forced; if it reports failure, the default
    // size below is used.
    if (!customSize.isEmpty() && !defaults().boolForKey(QStringLiteral("Always Apply Default Player Size"))
        && controller.resizeWindowForCustomSize(m_mainWindow, customSize)) {
    } else {
        // The default is stored as well as applied, so it replaces a stored size that was
        // overridden or could not be used. The text and the QSizeF below must name the same size.
        defaults().setObject(QStringLiteral("{640, 538}"), QStringLiteral("Custom Size"));
        controller.resizeWindowForSize(m_mainWindow, QSizeF(640, 538));
    }
    // 30.
    controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    // 31.
    setPlaylistVisible(!defaults().boolForKey(QStringLiteral("Hide Library")), false, true);
    updateMainWindowMinimumSizeAndLibraryListWidthConstraints();
    // 32.
    if (QSlider* volume = controller.volumeSlider()) {
        // The slider works in whole numbers, so the volume is scaled to thousandths: 0.75 becomes
        // 750. The range must come first, because Qt's default range ends at 99 and would clamp
        // the value.
        volume->setRange(0, 1000);
        volume->setValue(int(std::lround(controller.volume() * 1000)));
        volume->setToolTip(ZRLocalizedString("Change Volume"));
    }
    // 33.
    updateButtons();
    // 34.
    if (!controller.library().isEmpty()) {
        // Expanding comes before the selection is restored, and both are skipped for an empty
        // library. The section's index is checked, since it is invalid when the model has no row
        // for it.
        if (!defaults().boolForKey(QStringLiteral("Do Not Expand Temporary Section On Startup")) && m_libraryList) {
            const QModelIndex temporary = libraryListModel()->indexForItem(controller.temporaryStorage());
            if (temporary.isValid())
                m_libraryList->expand(temporary);
        }
        setLibrarySelectionFromUserDefaultsOrSelectFirstItem();
    }
    // 35.
    updateWindowTitles();
    // 36.
    if (!controller.openWindowAfterDelay()) {
        // These two settings count only if openWindowAfterDelay returned false. They are
        // independent of each other, so the remote interface can appear while the main window
        // stays hidden.
        if (!defaults().boolForKey(QStringLiteral("Do Not Show Window On Startup")))
            showMainWindowByFadingIn(true);
        if (defaults().boolForKey(QStringLiteral("Show Remote Control Interface On Startup")))
            controller.showRemoteInterface();
    }
    // 37.
    runScriptsForTimeKey(QStringLiteral("Post-Startup Scripts"));
    // 38.
    controller.setMayContinueCrawling(true);
    // 39.
    controller.clearSystemEventTap();
}

// Steps 8 and 11 to 13: the aspect-ratio switch, the view-mode buttons, the smart
// group button and the search bar.
void ZRMainControllerApplication::prepareMainWindowViews()
{
    // Called after the interface is loaded. The widths are set before positions are corrected, and
    // a missing button is skipped without stopping the rest.
    ZRMainController& controller = controllerOf(this);
    controller.positionAspectRatioLockSwitchForWindow(m_mainWindow, true);
    if (m_groupViewListModeButton)
        m_groupViewListModeButton->setToolTip(ZRLocalizedString("List"));
    if (m_groupViewPreviewModeButton)
        m_groupViewPreviewModeButton->setToolTip(ZRLocalizedString("Previews (Landscape)"));
    if (m_groupViewCoverModeButton)
        m_groupViewCoverModeButton->setToolTip(ZRLocalizedString("Covers (Portrait)"));
    setNaturalWidth(m_smartGroupEditButton, ZRLocalizedString("Edit Smart Playlist"));
    if (m_groupViewListModeButton) {
        // The first button's distance from the wanted margin serves for the whole row, so the gaps
        // between the buttons stay as they are. At x 20 with a spacing of 12, all four move 8 to
        // the left; a difference of up to 0.9 is left alone.
        const double d = m_groupViewListModeButton->x() - ZRGroupView::spacing();
        if (std::fabs(d) > 0.9) {
            for (QWidget* button : { static_cast<QWidget*>(m_groupViewListModeButton.data()),
                     static_cast<QWidget*>(m_groupViewPreviewModeButton.data()),
                     static_cast<QWidget*>(m_groupViewCoverModeButton.data()),
                     static_cast<QWidget*>(m_smartGroupEditButton.data()) })
                moveLeft(button, d);
        }
    }
    setNaturalWidth(m_searchMoreButton, ZRLocalizedString("Find More Matches"));
    // The bar is found as the parent of the search button. If there is no button, or its parent is
    // of another class, no mouse action is installed.
    if (auto* bar = m_searchMoreButton ? qobject_cast<ZRDarkGradientView*>(m_searchMoreButton->parentWidget()) : nullptr) {
        // The block keeps a reference to the controller, so the controller must outlive the bar.
        // The views are looked up at each click, not when the block is installed.
        bar->setMouseDownActionBlock([&controller](QMouseEvent* event) {
            // The block is handed other mouse events too; anything but a double click is ignored.
            if (event->type() != QEvent::MouseButtonDblClick)
                return;
            QWidget* grid = controller.groupView();
            // A visible grid goes back to its top left corner. Otherwise the group list scrolls to
            // its first row, provided it has one, since index(0, 0) of an empty model is invalid.
            if (auto* scroll = qobject_cast<QAbstractScrollArea*>(grid); scroll && scroll->window() && scroll->isVisible()) {
                scroll->verticalScrollBar()->setValue(0);
                scroll->horizontalScrollBar()->setValue(0);
            } else if (auto* list = qobject_cast<QTableView*>(controller.groupList())) {
                if (list->model() && list->model()->rowCount() > 0)
                    list->scrollTo(list->model()->index(0, 0));
            }
        });
    }
}

// Steps 14 and 15: the library menu's delegate and the items that mirror buttons.
void ZRMainControllerApplication::prepareMenuItemsForStartUp()
{
    ZRMainController& controller = controllerOf(this);
    prepareLibraryMenu();
    // The pairs hold the pointers of this moment, so a control created later is not picked up. A
    // pair with either half missing is skipped.
    const std::pair<QAction*, QAbstractButton*> mirrors[] = {
        { m_libraryListVisibilityMenuItem, m_libraryListVisibilitySwitch },
        { m_nextMovieMenuItem, controller.nextMovieButton() },
        { m_previousMovieMenuItem, controller.previousMovieButton() },
        { m_rotateMenuItem, controller.rotateButton() },
        { m_aspectRatioLockMenuItem, controller.aspectRatioLockSwitch() },
        { m_presentationMenuItem, controller.presentationSwitch() },
        { m_playPauseMenuItem, controller.playPauseSwitch() },
    };
    for (const auto& [item, button] : mirrors) {
        if (!item || !button)
            continue;
        // Enabled as the control is when the menu opens (the menu validation).
        setTargetControl(item, button);
        item->setEnabled(true);
    }
    if (m_playPauseMenuItem) {
        m_playPauseMenuItem->setText(ZRLocalizedString("Play"));
        m_playPauseMenuItem->setShortcut(QKeySequence(Qt::Key_Space));
    }
}

// Runs the scripts named under one key, one after another in stored order. A key without a stored
// value does nothing, and a script that cannot run is logged without holding back the ones after
// it.
void ZRMainControllerApplication::runScriptsForTimeKey(const QString& key)
{
    // Only the user's own stored settings name scripts: a registered value never
    // does, and the import of the earlier product's settings leaves these keys out.
    if (!defaults().hasPersistentValueForKey(key))
        return;
    // The value may be a single path or an array of paths. In an array, elements that are not
    // strings are skipped; a value of any other type ends the method without a log entry.
    const ZRValue value = defaults().objectForKey(key);
    QStringList paths;
    if (value.isString()) {
        paths.append(value.toString());
    } else if (value.isArray()) {
        for (const ZRValue& element : value.toArray()) {
            if (element.isString())
                paths.append(element.toString());
        }
    } else {
        return;
    }
    for (const QString& path : std::as_const(paths)) {
        ZRDebugLog(QStringLiteral("[%1] %2").arg(key, path));
        // The path is resolved once, and the check and the run both use that result, so they
        // concern the same path. The log names the expanded form of what the user entered.
        const QString resolved = ZRUserScript::resolvedPath(path);
        if (!ZRUserScript::isSafeToRun(resolved)) {
            ZRLog(QStringLiteral("cannot run <%1>").arg(ZRUserScript::expandedPath(path)));
            continue;
        }
        ZRDebugLog(QStringLiteral("[%1] - running...").arg(key));
        const ZRUserScript::Result result = ZRUserScript::run(resolved);
        // A script that did not run and one that ran without a result are separate cases: the
        // first is logged as an error, the second only in the debug log.
        if (!result.ran) {
            ZRLog(QStringLiteral("cannot run <%1>").arg(ZRUserScript::expandedPath(path)));
            continue;
        }
        // hasResult is tested instead of the text, so an empty result is still logged as a result.
        if (result.hasResult)
            ZRDebugLog(QStringLiteral("[%1] - result: <%2>").arg(key, result.result));
        else
            ZRDebugLog(QStringLiteral("[%1] - no result").arg(key));
    }
}
