// The main window's state: showing it, the titles, the status lines, the buttons,
// the library pane, the minimum size, the progress sheet and the window delegate's
// answers.

#include "app/ZRMainController.h"

#include "app/ZRButtonImage.h"
#include "app/ZRMainWindow.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewSliderWindow.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRControlExtensions.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}

// The em dash and the spaced right-pointing triangle of the titles.
const QChar kEmDash(0x2014);
const QChar kMiddleDot(0x00B7);

// Puts the width first, for example {640, 480}. windowDidResize stores this text under "Custom
// Size" and resizeMainWindowForGroupViewing hands it on to be applied, so a change of format has
// to be made at both ends.
QString sizeText(const QSize& size) { return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()); }
} // namespace

// Callers use the result to test whether a view is in place in a real window. Null comes back for
// a null view, for one inside the hidden holder, and for one without a parent, which Qt reports as
// its own window.
QWidget* ZRMainControllerApplication::windowOfView(const QWidget* view)
{
    if (!view)
        return nullptr;
    QWidget* window = view->window();
    // The hidden holder of the views taken out of the window is no window.
    if (!window || window->objectName() == QLatin1String("mainWindowViewHolder") || window == view)
        return nullptr;
    return window;
}

// --- Showing the windows ---

void ZRMainControllerApplication::setMainWindow(ZRMainWindow* window)
{
    m_mainWindow = window;
    m_mainWindowWasCentred = false;
    m_mainWindowFrozen = false;
}

void ZRMainControllerApplication::showMainWindowByFadingIn(bool fadeIn)
{
    if (!m_mainWindow)
        return;
    // Centring happens once for each window given to setMainWindow, which resets the flag. Later
    // showings leave the window where it is.
    if (!m_mainWindowWasCentred) {
        m_mainWindowWasCentred = true;
        centerOnce(m_mainWindow);
    }
    m_mainWindow->makeKeyAndOrderFrontByFadingIn(fadeIn);
}

void ZRMainControllerApplication::showMainWindow(QObject*) { showMainWindowByFadingIn(false); }

void ZRMainControllerApplication::showMainWindowIfNotVisible()
{
    if (m_mainWindow && !m_mainWindow->isVisible())
        showMainWindowByFadingIn(false);
}

// True means that the player is taken care of: a presentation is running, or the player's window
// is on show. False means that there is no current movie or no window for it, and
// showMainOrPlayerWindowIfNotVisible then turns to the main window.
bool ZRMainControllerApplication::showPlayerWindowIfNotVisible(bool onlyIfHidden)
{
    ZRMainController& controller = controllerOf(this);
    if (controller.isPresenting())
        return true;
    // (The dedicated window's picture may ride in its child carrier window.)
    QWidget* window = controller.playerWindow();
    if (controller.currentMovieRepresentation().isNil() || !window)
        return false;
    if (!(window->isVisible() && onlyIfHidden)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return true;
}

void ZRMainControllerApplication::showMainOrPlayerWindowIfNotVisible()
{
    if (!showPlayerWindowIfNotVisible(true))
        showMainWindowIfNotVisible();
}

bool ZRMainControllerApplication::isPlaylistAccessible()
{
    return !controllerOf(this).isPresenting() && !defaults().boolForKey(QStringLiteral("Hide Library"));
}

// --- Titles ---

QString ZRMainControllerApplication::decoratedTitleForMovie(const ZRValue& movie)
{
    ZRMainController& controller = controllerOf(this);
    // The value must hold a movie, since the pointer is used without a test. updateWindowTitles
    // makes sure of that before it calls.
    auto item = movieOf(movie);
    QString title = item->displayName();
    const ZRArray ancestors = controller.currentMovieRepresentationAncestors();
    if (defaults().boolForKey(QStringLiteral("Presentation Playback Controls Show Index")) && !ancestors.isNil()
        && !ancestors.isEmpty()) {
        // The position is looked up in the first ancestor of the array, and is left out when that
        // holds fewer than two. The index counts from 0, so index 2 of 12 is written as 3 / 12
        // after the title.
        qsizetype index = 0;
        qsizetype count = 0;
        if (ZRLibraryContainer::fromValue(ancestors.firstObject()).getIndex(&index, &count, movie) && count >= 2)
            title = QStringLiteral("%1 %2 %3 / %4").arg(title, kEmDash).arg(index + 1).arg(count);
    }
    if (defaults().boolForKey(QStringLiteral("Presentation Playback Controls Show Scale"))) {
        ZRMovieView* view = controller.playerView();
        double width = 0;
        // The scale is measured against the replacing image if there is one, otherwise against the
        // movie's width after rotation. A width of 0 adds nothing, which also avoids a division by
        // zero. The percentage is cut, not rounded: a view of 1000 over a width of 1280 is 78.125
        // and shows as 78%.
        if (view && !view->movieReplacingImage().isNull())
            width = view->movieReplacingImage().width();
        else
            width = controller.rotationAdjustedNaturalMovieSize().width();
        if (view && width > 0) {
            const int percent = int(100.0 * view->width() / width);
            title = QStringLiteral("%1 %2 %3%").arg(title, kEmDash).arg(percent);
        }
    }
    return title;
}

void ZRMainControllerApplication::updateWindowTitles()
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue current = controller.currentMovieRepresentation();
    // Stays true until a movie's title has gone to the main window. While it is true, the second
    // half of the method titles the main window itself, so a movie in a dedicated window leaves
    // the main window with the library's title.
    bool titlesTheMainWindow = true;
    if (auto movie = movieOf(current)) {
        const QString decorated = decoratedTitleForMovie(current);
        if (QWidget* controls = controller.playbackControlWindow())
            controls->setWindowTitle(decorated);
        QWidget* playerWindow = controller.playerWindow();
        const bool staticMainTitle = defaults().boolForKey(QStringLiteral("Static Main Window Title"));
        if (!(playerWindow && playerWindow == m_mainWindow && staticMainTitle)) {
            const QString plain = defaults().boolForKey(QStringLiteral("Show Full Path In Main Window Title"))
                ? movie->readableLocationPrefixedByDisplayNameIfDifferent()
                : movie->displayName();
            if (controller.isPresenting() && playerWindow)
                playerWindow->setWindowTitle(plain);
            if (playerWindow && playerWindow == m_mainWindow) {
                m_mainWindow->setWindowFilePath(movie->path());
                m_mainWindow->setWindowTitle(plain);
                titlesTheMainWindow = false;
            } else if (QWidget* dedicated = controller.dedicatedPlayerWindow()) {
                dedicated->setWindowFilePath(movie->path());
                dedicated->setWindowTitle(plain);
            }
        }
    }
    if (!titlesTheMainWindow || !m_mainWindow)
        return;
    m_mainWindow->setWindowFilePath(QString());
    const ZRValue group = m_groupItemsParent;
    if (!defaults().boolForKey(QStringLiteral("Hide Library")) || !ZRLibraryContainer::isContainerValue(group)) {
        m_mainWindow->setWindowTitle(QStringLiteral("Movra"));
        return;
    }
    QStringList names;
    const ZRArray ancestors = controller.ancestorsOfLibraryItem(group);
    if (!ancestors.isNil()) {
        // The nearest ancestor comes first in the array, so it is walked backwards. For a group C
        // in B in A the names come out as A, B, C.
        for (qsizetype index = ancestors.count() - 1; index >= 0; --index)
            names.append(ZRLibraryContainer::fromValue(ancestors.objectAtIndex(index)).displayName());
    }
    names.append(ZRLibraryContainer::fromValue(group).displayName());
    m_mainWindow->setWindowTitle(
        QStringLiteral("Movra %1 %2").arg(kEmDash).arg(names.join(spacedRightTriangleArrowString())));
}

// --- Status lines ---

void ZRMainControllerApplication::updateStatusFields()
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue current = controller.currentMovieRepresentation();
    if (defaults().boolForKey(QStringLiteral("Single Window Mode"))) {
        updateStatusForWindow(m_mainWindow, current);
        return;
    }
    updateStatusForWindow(m_mainWindow, ZRValue());
    if (!current.isNil() && controller.dedicatedPlayerWindow())
        updateStatusForWindow(controller.dedicatedPlayerWindow(), current);
}

// Answers in one of two ways. If the selection is a single movie, it is put into selectedMovie and
// the text is empty; updateStatusForWindow then describes that movie. Otherwise selectedMovie is
// left untouched, so the caller must pass in a nil value, and the returned text is the status.
QString ZRMainControllerApplication::statusTextForShownGroup(ZRValue* selectedMovie)
{
    ZRMainController& controller = controllerOf(this);
    if (!ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        return {};
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    const bool listMode
        = m_groupViewListModeButton && m_groupViewListModeButton->isChecked() && !m_groupViewListModeButton->isHidden();
    // A nil result sends the count on to the group's own items. An array, even an empty one, is
    // counted as it stands and leaves subgroups at 0, so the status then mentions no subgroups.
    ZRArray counted = group.sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(false);
    qsizetype subgroups = 0;
    if (counted.isNil()) {
        // Subgroups are counted only in preview mode, and only if they are not hidden there. The
        // movies inside them then count as well, unless the preference limits the count to the top
        // level, so the total can exceed the number of movie tiles.
        if (listMode || defaults().boolForKey(QStringLiteral("Hide Subgroups In Preview Mode"))) {
            counted = m_groupMovieItems;
        } else {
            subgroups = m_groupSubgroupItems.count();
            counted = defaults().boolForKey(QStringLiteral("Only Count Top-Level Children In Preview Mode"))
                ? m_groupMovieItems
                : group.allUnproxiedMovieChildren();
        }
    }
    const qsizetype total = counted.count();
    const bool stillImages = containsMovieRepresentationConsideredStillImage(counted);

    ZRArray selection = listMode ? selectedGroupListItems() : ZRArray();
    if (!listMode) {
        if (auto* grid = qobject_cast<ZRGroupView*>(controller.groupView()))
            selection = grid->selectedItems();
    }
    QString movieText;
    if (selection.count() == 1 && ZRLibraryContainer::isMovieValue(selection.firstObject())) {
        *selectedMovie = selection.firstObject();
        return {};
    }
    if (selection.count() >= 1) {
        // The selection may hold subgroups as well as movies. It is replaced by the movies
        // collected from it, so that both numbers of "%1 of %2" count movies. Selected subgroups
        // without movies leave nothing, and the status is then empty.
        if (subgroups > 0) {
            ZRArray movies = ZRArray::create();
            controller.collectMovieRepresentations(movies, false, selection, {}, true, true, false, nullptr);
            selection = movies;
        }
        if (selection.isEmpty())
            return {};
        movieText = (stillImages ? ZRLocalizedString("%1 of %2 items selected")
                                 : ZRLocalizedString("%1 of %2 movies selected"))
                        .arg(selection.count())
                        .arg(total)
            + spacedParanthesizedDurationAndMovieFileSizeDescription(selection);
    } else if (group.isOnlineItem() && group.searchState().isSearching()) {
        movieText = QString(3, QChar(0x2022));
    } else if (total > 0) {
        qint64 hidden = 0;
        qint64 available = 0;
        if (group.isOnlineItem()) {
            const ZRSearchState search = group.searchState();
            // The matches that are not shown are taken off the overall count. With 60 matches, 50
            // shown and 1000 overall, hidden is 10 and available is 990, which gives "[10+] 50 of
            // 990 movies". A negative hidden is not subtracted and adds no bracket.
            hidden = qint64(search.youTubeMatches().count() + search.vimeoMatches().count()) - qint64(total);
            available = search.youTubeOverallCount() + search.vimeoOverallCount() - (hidden > 0 ? hidden : 0);
        }
        if (group.isOnlineItem() && total < available)
            movieText = ZRLocalizedString("%1 of %2 movies").arg(total).arg(available);
        else if (total == 1)
            movieText = stillImages ? ZRLocalizedString("1 item") : ZRLocalizedString("1 movie");
        else
            movieText = (stillImages ? ZRLocalizedString("%1 items") : ZRLocalizedString("%1 movies")).arg(total);
        if (hidden >= 1)
            movieText = QStringLiteral("[%1+] %2").arg(hidden).arg(movieText);
        movieText += spacedParanthesizedDurationAndMovieFileSizeDescription(counted);
    }
    if (subgroups <= 0)
        return movieText;
    const QString subgroupText
        = subgroups == 1 ? ZRLocalizedString("1 subgroup") : ZRLocalizedString("%1 subgroups").arg(subgroups);
    if (movieText.isEmpty())
        return subgroupText;
    return defaults().integerForKey(QStringLiteral("Subgroup Previews Position")) == 1
        ? QStringLiteral("%1 %2 %3").arg(movieText, kEmDash, subgroupText)
        : QStringLiteral("%1 %2 %3").arg(subgroupText, kEmDash, movieText);
}

// Looks for the movie to describe in this order: the one given, then the one selected in the shown
// group or, if no group view is in a window, the one selected in the library list. Without a movie
// the line shows the group's text or is emptied. A window that is not a ZRPlayerWindow is ignored.
void ZRMainControllerApplication::updateStatusForWindow(QWidget* window, const ZRValue& givenMovie)
{
    ZRMainController& controller = controllerOf(this);
    // The main window's status line or the dedicated window's.
    auto* playerWindow = qobject_cast<ZRPlayerWindow*>(window);
    if (!playerWindow)
        return;
    ZRValue movieValue = givenMovie;
    if (movieValue.isNil()) {
        if (windowOfView(m_groupContainerView)) {
            const QString text = statusTextForShownGroup(&movieValue);
            if (movieValue.isNil()) {
                playerWindow->setStatus(text);
                return;
            }
        } else {
            const ZRArray selected = selectedLibraryItems();
            if (isPlaylistAccessible() && selected.count() == 1 && ZRLibraryContainer::isMovieValue(selected.firstObject())) {
                movieValue = selected.firstObject();
            } else {
                playerWindow->setStatus(QString());
                return;
            }
        }
    }
    auto movie = movieOf(movieValue);
    if (!movie) {
        playerWindow->setStatus(QString());
        return;
    }
    QString location;
    QString link;
    // Without a file path the link is the movie's URL. With one the link is the path, but a
    // missing file gets an empty link while its location still appears.
    if (movie->path().isEmpty()) {
        location = movie->readableLocationPrefixedByDisplayNameIfDifferent();
        link = movie->URLString();
    } else {
        location = movie->readableLocation();
        link = movie->isMissing() ? QString() : movie->path();
    }
    if (defaults().boolForKey(QStringLiteral("Show Dummy Path Links"))) {
        location = QStringLiteral("Macintosh HD %1 Movies %1 %2")
                       .arg(rightTriangleArrowString(), QFileInfo(movie->path()).fileName());
    }
    const int displayMode = defaults().integerForKey(QStringLiteral("Path Link Display Mode"));
    const QString shown = displayMode > 0 ? movie->displayName() : location;
    // In the player's own window the line opens the movie's info instead of the link. The callback
    // holds the controller by reference, so the controller must outlive the status line.
    if (controller.playerWindow() == window
        && !defaults().boolForKey(QStringLiteral("Path Link Display Never Shows Info"))) {
        playerWindow->setStatus(shown, [&controller] { controller.showMovieInfo(nullptr); }, movie->toolTip(),
            ZRImageNamed(QStringLiteral("ZRLinkI")));
    } else {
        playerWindow->setStatus(
            shown, link, displayMode <= 0 ? ZRLocalizedString("Show in Finder") : location);
    }
}

// --- Buttons ---

bool ZRMainControllerApplication::currentMovieHasEnoughNeighbours()
{
    // Tells whether the previous and next buttons are of use: at least two playable movies must be
    // among the candidates. These are the siblings at first, and the "Continue: Mode" preference
    // can widen them. A search result proxy, or a movie without ancestors, stays with its
    // siblings.
    ZRMainController& controller = controllerOf(this);
    const ZRValue current = controller.currentMovieRepresentation();
    auto movie = movieOf(current);
    if (!movie)
        return false;
    ZRArray ancestors;
    ZRArray neighbours = controller.siblingsOfLibraryItem(current, controller.library(), nullptr, nullptr, &ancestors);
    if (!movie->isSearchResultProxy() && !ancestors.isNil() && !ancestors.isEmpty()) {
        const int mode = defaults().integerForKey(QStringLiteral("Continue: Mode"));
        if (mode == 3) {
            neighbours = ZRLibraryContainer::fromValue(ancestors.lastObject()).allUnproxiedMovieChildren();
        } else if (mode == 2 && ZRLibraryContainer::fromValue(ancestors.firstObject()).isSmartGroup()) {
            // The search goes outwards from the nearest ancestor and stops at the first that is
            // not a subsmart group. If there is none, the siblings remain the candidates.
            for (const ZRValue& ancestor : ancestors) {
                ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestor);
                if (!container.isSubsmartGroup()) {
                    neighbours = container.allUnproxiedMovieChildren();
                    break;
                }
            }
        }
    }
    int playable = 0;
    for (const ZRValue& neighbour : neighbours) {
        auto other = movieOf(neighbour);
        // The order of the condition matters: the count goes up only for a movie that can play.
        // Returning at the second one spares the rest of a large library.
        if (other && other->canPlay() && ++playable >= 2)
            return true;
    }
    return false;
}

void ZRMainControllerApplication::updateButtons()
{
    ZRMainController& controller = controllerOf(this);
    const bool hideLibrary = defaults().boolForKey(QStringLiteral("Hide Library"));
    // 1, 2.
    if (m_libraryListVisibilitySwitch)
        m_libraryListVisibilitySwitch->setHidden(!hideLibrary);
    if (m_clearTemporaryStorageButton) {
        const ZRDictionary temporary = controller.existingTopLevelStorage(QStringLiteral("Temporary"));
        const bool hasChildren = !temporary.isNil() && !ZRLibraryContainer(temporary).rawChildren().isEmpty();
        m_clearTemporaryStorageButton->setEnabled(hasChildren);
        m_clearTemporaryStorageButton->setToolTip(hasChildren ? ZRLocalizedString("Clear Temporary Storage") : QString());
        // The button shares the switch's place while the switch is hidden, and stands 15 to its
        // right while it is shown. With both at x 10 and the library hidden, d is 0 and the button
        // goes to 25. On the next call d is 15 and nothing moves; once the library is back, the
        // button returns to 10.
        const double d = m_libraryListVisibilitySwitch
            ? m_clearTemporaryStorageButton->x() - m_libraryListVisibilitySwitch->x()
            : 0.0;
        int shift = 0;
        if (hideLibrary && std::fabs(d) < 1)
            shift = 15;
        else if (!hideLibrary && std::fabs(d) >= 1)
            shift = -15;
        if (shift != 0) {
            m_clearTemporaryStorageButton->move(m_clearTemporaryStorageButton->x() + shift,
                m_clearTemporaryStorageButton->y());
            m_clearTemporaryStorageButton->update();
        }
    }
    // 3, 4.
    const bool enough = currentMovieHasEnoughNeighbours();
    for (QAbstractButton* button : { controller.previousMovieButton(), controller.nextMovieButton() })
        setHiddenAndDisabled(button, !enough);
    if (QAbstractButton* previous = controller.previousMovieButton())
        previous->setToolTip(enough ? ZRLocalizedString("Previous Movie") : QString());
    if (QAbstractButton* next = controller.nextMovieButton())
        next->setToolTip(enough ? ZRLocalizedString("Next Movie") : QString());
    // 5.
    auto movie = movieOf(controller.currentMovieRepresentation());
    const bool playable = controller.currentMovieIsPlayable();
    QAbstractButton* playPause = controller.playPauseSwitch();
    QWidget* timeSlider = controller.timeSlider();
    if (!playable) {
        setHiddenAndDisabled(playPause, true);
        setHiddenAndDisabled(timeSlider, true);
    } else {
        // A replacing image is tested first, so the time slider stays available with one even if
        // isLinearMovie says no.
        ZRMovieView* view = controller.playerView();
        if (view && !view->movieReplacingImage().isNull())
            setHiddenAndDisabled(timeSlider, false);
        else if (!controller.isLinearMovie()) {
            setHiddenAndDisabled(playPause, true);
            setHiddenAndDisabled(timeSlider, true);
        } else {
            setHiddenAndDisabled(timeSlider, false);
        }
        setHiddenAndDisabled(playPause, movie && movie->isConsideredStillImage() && !enough);
    }
    // 6. The previous and next buttons close up over the room of the fast buttons.
    const bool fastHidden = !playable || !movie || movie->duration() < 5.0;
    QAbstractButton* fastBackward = controller.fastBackwardButton();
    // Comparing with the present state keeps the moves below from being repeated. They are
    // relative, so a second move in the same direction would carry the buttons too far. isHidden
    // is the right test, as isVisible also depends on the parents.
    if (fastBackward && fastBackward->isHidden() != fastHidden) {
        for (QAbstractButton* button : { fastBackward, controller.fastForwardButton() })
            setHiddenAndDisabled(button, fastHidden);
        // On hiding, previous moves right and next moves left, each by its own width; on showing,
        // both go back. With widths of 30, previous goes from 100 to 130 and next from 250 to 220.
        // The widths must not change in between, or the buttons miss their old places.
        const int direction = fastHidden ? 1 : -1;
        if (QAbstractButton* previous = controller.previousMovieButton())
            previous->move(previous->x() + direction * previous->width(), previous->y());
        if (QAbstractButton* next = controller.nextMovieButton())
            next->move(next->x() - direction * next->width(), next->y());
    }
    // 7, 8.
    const bool hasVideo = controller.currentMovieHasVideo();
    if (QAbstractButton* crop = controller.cropButton()) {
        crop->setEnabled(hasVideo);
        const bool cropped = movie && movie->userSettings().containsKey(QStringLiteral("Visible Area"));
        setButtonImageNamed(crop, cropped ? QStringLiteral("ZRCropOn") : QStringLiteral("ZRCropOff"));
    }
    if (QAbstractButton* rotate = controller.rotateButton())
        rotate->setEnabled(hasVideo);
    controller.updateAspectRatioLockSwitch();
    if (QAbstractButton* presentation = controller.presentationSwitch())
        presentation->setEnabled(true);
    // 9.
    if (playPause && playPause->parentWidget())
        playPause->parentWidget()->update();
    if (m_libraryDeleteButton)
        m_libraryDeleteButton->setEnabled(canDeleteSelectedItemsFromCollectionView(m_libraryList));
}

// --- The library pane and the window's size ---

void ZRMainControllerApplication::updateMainWindowMinimumSizeAndLibraryListWidthConstraints()
{
    if (!m_mainWindow || !m_mainWindow->playerContainer())
        return;
    const QSize minimum = ZRMovieView::minimumSize();
    // What the window holds beside the player is added to the player's own minimum. A window of
    // 1000 with a container of 760 and a minimum of 320 gives 560. The present layout goes into
    // this, so it has to be worked out again when the library pane appears or goes, as
    // togglePlaylistVisibility does.
    const int width = m_mainWindow->width() - m_mainWindow->playerContainer()->width() + minimum.width();
    m_mainWindow->setMinimumSize(std::max(width, 0), minimum.height());
}

void ZRMainControllerApplication::resizeMainWindowForGroupViewing()
{
    const QString customSize = defaults().stringForKey(QStringLiteral("Custom Size"));
    if (!customSize.isEmpty())
        controllerOf(this).resizeWindowForCustomSize(m_mainWindow, customSize);
}

void ZRMainControllerApplication::trimPreviewSize()
{
    auto* grid = qobject_cast<ZRGroupView*>(controllerOf(this).groupView());
    if (!grid)
        return;
    const int maximum = int(grid->canvasWidth() - 2 * ZRGroupView::spacing());
    // Tiles wider than the grid's room are narrowed to it.
    const ZRValue group = grid->representedGroup();
    const QSizeF canvas(grid->canvasWidth(), grid->visibleRect().height());
    if (!group.isNil() && grid->moviePreviewViewSizeForContainer(group, canvas).width() > maximum)
        ZRGroupView::setMoviePreviewWidth(maximum, group);
    // A maximum at or below the slider's minimum is not set, so in a very narrow grid the slider
    // keeps its former range.
    if (m_previewSizeSlider && maximum > m_previewSizeSlider->minimum())
        m_previewSizeSlider->setMaximum(maximum);
}

// The toolbar is found as the parent of the add button, and its own parent gives the room. Both
// final frames are worked out from that parent, so asking twice for the same state gives the same
// frame. The animation applies to hiding alone.
void ZRMainControllerApplication::setLibraryToolbarVisible(bool visible, bool animate)
{
    QWidget* toolbar = m_libraryAddButton ? m_libraryAddButton->parentWidget() : nullptr;
    QWidget* superview = toolbar ? toolbar->parentWidget() : nullptr;
    if (!superview)
        return;
    const QRect bounds = superview->rect();
    if (visible) {
        setFrame(toolbar, bounds);
        return;
    }
    // Hidden: the bar grows below its holder's edge, and its buttons (which keep to
    // its bottom) with it, out of sight.
    const int h = int(std::floor(m_libraryAddButton->height()));
    // The height grows by 2 a step. A button height of 24 takes 12 steps to the full 24; one of 25
    // also stops at 24, and the frame set after the loop adds the last 1. repaint draws at once,
    // while update would wait for the event loop, which does not run meanwhile.
    if (animate) {
        QRect frame = toolbar->geometry();
        for (int step = 1; step < h; step += 2) {
            frame.setHeight(frame.height() + 2);
            setFrame(toolbar, frame);
            toolbar->repaint();
        }
    }
    setFrame(toolbar, QRect(bounds.x(), bounds.y(), bounds.width(), bounds.height() + h));
}

void ZRMainControllerApplication::hideLibraryToolbar(QObject*) { setLibraryToolbarVisible(false, true); }

// The frames are changed by the pane's width relative to what they are now, so a call must stand
// for a real change: asking twice for the same state would shift the layout twice. The menu item
// and the switch are updated first, and so even if the layout is then left alone.
void ZRMainControllerApplication::setPlaylistVisible(bool visible, bool animate, bool isInitialSetup)
{
    ZRMainController& controller = controllerOf(this);
    if (!m_mainWindow || !m_mainWindow->playerContainer())
        return;
    const bool playerInMainWindow
        = !isFullscreenContentWindow(m_mainWindow) && windowOfView(controller.playerView()) == m_mainWindow;
    QWidget* area = m_mainWindow->playerContainer()->parentWidget();
    QWidget* toolbar = m_libraryAddButton ? m_libraryAddButton->parentWidget() : nullptr;
    const int d = (toolbar ? toolbar->width() : 0) + 1;
    const QString title = visible ? ZRLocalizedString("Hide Library") : ZRLocalizedString("Show Library");
    if (m_libraryListVisibilityMenuItem)
        m_libraryListVisibilityMenuItem->setText(title);
    if (m_libraryListVisibilitySwitch) {
        m_libraryListVisibilitySwitch->setToolTip(title);
        setButtonImageNamed(m_libraryListVisibilitySwitch,
            visible ? QStringLiteral("ZRListVisible") : QStringLiteral("ZRListHidden"));
    }
    // At the initial setup the layout is taken to have the pane open already, so moving is needed
    // only for a hidden one.
    if (visible && isInitialSetup)
        return;
    if (!area)
        return;
    if (!playerInMainWindow) {
        // Leaves at least 550 beside the pane. With a toolbar of 200, d is 201, and a narrower
        // window grows to 751.
        if (visible && !isFullscreenContentWindow(m_mainWindow) && m_mainWindow->width() < d + 550)
            setFrameSize(m_mainWindow, QSize(d + 550, m_mainWindow->height()));
        // Read after the window may have grown, since that can change the area's frame. Only the
        // left edge is then moved; the right edge stays.
        QRect frame = area->geometry();
        if (visible)
            frame.adjust(d, 0, 0, 0);
        else
            frame.adjust(-d, 0, 0, 0);
        setFrame(area, frame);
    } else {
        // The window grows or shrinks at its left while the area keeps its width.
        const ZRAutoresizingMask mask = autoresizingMask(area);
        // With a flexible left margin the area slides instead of stretching when the window's
        // width changes, so the picture keeps its size. The old mask must be put back afterwards,
        // or later resizing of the window would go on sliding the area.
        setAutoresizingMask(area, ZRViewFlexibleLeftMargin | ZRViewFlexibleHeight);
        setFrameSize(m_mainWindow, QSize(m_mainWindow->width() + (visible ? d : -d), m_mainWindow->height()));
        setAutoresizingMask(area, mask);
    }
    if (QWidget* view = controller.playerView())
        view->update();
}

void ZRMainControllerApplication::togglePlaylistVisibility(QObject*)
{
    if (controllerOf(this).isPresenting()) {
        QApplication::beep();
        return;
    }
    const bool wasHidden = defaults().boolForKey(QStringLiteral("Hide Library"));
    // Stored before the updates, because the titles, the status line and the buttons read this
    // preference themselves. wasHidden then serves as the new visibility: a pane that was hidden
    // is now to be shown. The minimum size depends on the layout, so it follows
    // setPlaylistVisible.
    defaults().setBool(!wasHidden, QStringLiteral("Hide Library"));
    setPlaylistVisible(wasHidden, m_mainWindow && m_mainWindow->isVisible(), false);
    updateMainWindowMinimumSizeAndLibraryListWidthConstraints();
    updateWindowTitles();
    updateStatusFields();
    updateButtons();
}

// --- The progress sheet ---

void ZRMainControllerApplication::showProgressSheetWithStatus(
    const QString& status, bool isIndeterminate, QWidget* forWindow, bool mayCancel)
{
    // A sheet already on screen is kept and the new request is dropped. setProgressSheetStatus is
    // the way to change the text of a sheet that is showing.
    if (isProgressSheetVisible())
        return;
    ZRMainController& controller = controllerOf(this);
    // The tap stays off while the sheet is up. The failed load below turns it on again itself; for
    // a sheet that was shown, hideProgressSheetIfVisible does so.
    controller.setSystemEventTapEnabled(false);
    if (!m_progressPanel) {
        QList<QObject*> objects;
        // The panel is loaded at its first use and kept. Loading is expected to fill the members,
        // so they are checked afterwards along with the result, and one missing part is enough to
        // give up.
        if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("Progress"), &controller, &objects) || !m_progressPanel
            || !m_progressBar || !m_progressText || !m_progressCancelButton) {
            controller.setSystemEventTapEnabled(true);
            return;
        }
        QPalette palette = m_progressPanel->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_progressPanel->setPalette(palette);
        m_progressPanel->setAutoFillBackground(true);
    }
    QWidget* window = forWindow ? forWindow->window() : static_cast<QWidget*>(m_mainWindow.data());
    // In Qt, setting a parent hides a widget and replaces its window flags. So it is done only if
    // the window differs, and the present flags are passed along with the sheet flag.
    if (m_progressPanel->parentWidget() != window)
        m_progressPanel->setParent(window, m_progressPanel->windowFlags() | Qt::Sheet);
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    m_progressBar->setRange(0, isIndeterminate ? 0 : 100);
    m_progressText->setText(status.isNull() ? QString(QLatin1String("")) : status);
    m_progressBar->setValue(0);
    setHiddenAndDisabled(m_progressCancelButton, !mayCancel);
    if (window && window == m_mainWindow)
        showMainWindowByFadingIn(false);
    else if (window && !window->isVisible())
        window->show();
    // Window modality blocks the window under the sheet, not the whole application. It is set
    // before show because Qt does not apply a change to a widget that is already visible.
    m_progressPanel->setWindowModality(Qt::WindowModal);
    m_progressPanel->show();
}

void ZRMainControllerApplication::hideProgressSheetIfVisible()
{
    if (!isProgressSheetVisible())
        return;
    m_progressBar->setRange(0, 100);
    // The window the sheet was on is active again, as it was before the sheet
    // (where no window manager hands the focus back, nothing would be).
    const bool wasActive = m_progressPanel->isActiveWindow();
    // wasActive had to be read before this, as a hidden panel is no longer the active window.
    m_progressPanel->hide();
    if (QWidget* window = m_progressPanel->parentWidget(); wasActive && window && window->isVisible())
        window->activateWindow();
    controllerOf(this).setSystemEventTapEnabled(true);
}

bool ZRMainControllerApplication::isProgressSheetVisible() const { return m_progressPanel && m_progressPanel->isVisible(); }

// A null text leaves the present one standing, so a caller can advance the percentage alone.
// repaint draws at once, even if the caller goes on working without returning to the event loop.
void ZRMainControllerApplication::setProgressSheetStatus(const QString& text, int percent)
{
    if (!isProgressSheetVisible())
        return;
    if (!text.isNull())
        m_progressText->setText(text);
    m_progressBar->setValue(percent);
    m_progressPanel->repaint();
}

// --- The window delegate ---

bool ZRMainControllerApplication::windowShouldClose(QWidget* window)
{
    // The main and the dedicated window get false: they are hidden here rather than closed, and
    // can be shown again. For other windows the answer is true.
    ZRMainController& controller = controllerOf(this);
    if (window && window == m_mainWindow) {
        const ZRDictionary temporary = controller.existingTopLevelStorage(QStringLiteral("Temporary"));
        // This clearing comes before the quit below, so movies it removes from the Temporary
        // storage are gone when the shutdown looks there.
        if (defaults().boolForKey(QStringLiteral("Forget Playlist On Close (Hidden)")) && !temporary.isNil()
            && !ZRLibraryContainer(temporary).rawChildren().isEmpty())
            clearPlaylist(window);
        if (defaults().boolForKey(QStringLiteral("Quit On Close"))) {
            controller.pause();
            m_mainWindow->hide();
            quitGracefully(true);
            return false;
        }
        // If the player's view is in another window, closing the main window does not pause it.
        if (!defaults().boolForKey(QStringLiteral("Do Not Pause On Close"))
            && windowOfView(controller.playerView()) == m_mainWindow)
            controller.pause();
        m_mainWindow->hide();
        return false;
    }
    if (window && window == controller.dedicatedPlayerWindow()) {
        controller.pause();
        window->hide();
        controller.chooseNoMovie();
        return false;
    }
    return true;
}

void ZRMainControllerApplication::windowDidResize(QWidget* window)
{
    ZRMainController& controller = controllerOf(this);
    if (window && window == m_mainWindow) {
        // The grid and the player's view can take turns in the main window, and the one in place
        // is fitted. windowOfView rules out a view that sits in the hidden holder.
        if (windowOfView(controller.groupView()) && controller.groupView()->isVisible()) {
            // The grid tiles again, animated, for its own new size.
            trimPreviewSize();
        } else if (windowOfView(controller.playerView()) == m_mainWindow) {
            controller.updatePlayerViewFrame();
            controller.updateAspectRatioWindow();
        }
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
        // The size is stored only while a group is in place, and it is the player container's
        // size, not the window's.
        if (ZRLibraryContainer::isContainerValue(m_groupItemsParent) && windowOfView(m_groupContainerView)
            && m_mainWindow->playerContainer())
            defaults().setObject(sizeText(m_mainWindow->playerContainer()->size()), QStringLiteral("Custom Size"));
    } else if (window && window == controller.dedicatedPlayerWindow()) {
        // The picture's carrier window follows the window's place for it.
        if (auto* dedicated = qobject_cast<ZRDedicatedPlayerWindow*>(window))
            dedicated->updatePlayerContainerFrame();
        // The dedicated window's container frame is brought up to date before this, so that the
        // view and the controls are laid out for the new size.
        controller.updatePlayerViewFrame();
        controller.updateAspectRatioWindow();
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    }
}

void ZRMainControllerApplication::windowDidBecomeKey(QWidget* window)
{
    // No key event lies behind this call, hence the null argument.
    if (window && window == m_mainWindow)
        controllerOf(this).flagsChanged(nullptr);
}

void ZRMainControllerApplication::windowDidResignKey(QWidget* window)
{
    if (window && window == m_mainWindow)
        ZRMoviePreviewSliderWindow::close();
}

void ZRMainControllerApplication::windowDidUpdate(QWidget* window)
{
    // Crawling advances here, once per pass of the event loop.
    if (window && window == m_mainWindow)
        controllerOf(this).continueCrawling();
}
