// The keys the application handles itself before the focused view: the space
// bar, the arrows, Home, End, the page keys, Enter, Return and Escape act on the
// player, the library outline, the group views or the remote interface.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/ZRMovieOutlineView.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovie.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A text field with the focus, or a list with an open cell editor.
bool isEditingText(QWidget* view)
{
    if (!view)
        return false;
    if (auto* items = qobject_cast<QAbstractItemView*>(view)) {
        QWidget* focus = QApplication::focusWidget();
        // Focus on the list or its viewport is plain selection, where the keys still count; focus
        // on another widget inside it is taken for a cell editor.
        return focus && focus != items && focus != items->viewport() && items->isAncestorOf(focus);
    }
    return view->hasFocus();
}

bool isStillImage(const ZRValue& item)
{
    auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    // A value that holds no movie answers false.
    return movie && movie->isConsideredStillImage();
}

// Handled keys answer true, beeps included.
bool beep()
{
    QApplication::beep();
    return true;
}
} // namespace

ZRMainControllerPlayback::ZRKeyContext ZRMainControllerPlayback::keyContext()
{
    ZRMainController& controller = controllerOf(this);
    ZRKeyContext context;
    QWidget* mainWindow = controller.mainWindow();
    context.mainWindowIsKey = mainWindow && QApplication::activeWindow() == mainWindow;
    // The window remembers its focus widget even while another window is active. The focus flags
    // can therefore be true when mainWindowIsKey is false, which is why the Left and Right keys
    // test both.
    QWidget* focus = mainWindow ? mainWindow->focusWidget() : nullptr;
    context.focusOnLibraryList = focus && focus == controller.libraryList();
    context.focusOnGroupList = focus && focus == controller.groupList();
    // The focus may sit on a widget inside the group view, so its descendants count too.
    context.focusOnGroupView = focus && controller.groupView()
        && (focus == controller.groupView() || controller.groupView()->isAncestorOf(focus));
    return context;
}

// True means the key is used up, false that it goes on to the focused view. Events from the remote
// interface skip the text-editing test and take their own branch for the keys it uses; the other
// keys work on the focus recorded in the context, so the order of the tests within a case decides
// who gets the key.
bool ZRMainControllerPlayback::handleKeyDown(QKeyEvent* event, bool isRemoteInterfaceEvent)
{
    if (m_standIns.handleKeyDown)
        return m_standIns.handleKeyDown(event, isRemoteInterfaceEvent);
    ZRMainController& controller = controllerOf(this);
    // Modal panels keep their keys (the info panel's go to its own key filter).
    if (!event || QApplication::activeModalWidget())
        return false;
    // Noted before the editing test, so a key that is then left to a text field has been noted as
    // well.
    ZRPlayerWindowPrototype::noteKeyPressOffered(event);
    // While a name or a search is being typed, space, arrows and Return belong to the text. A
    // presentation skips this test, so its keys work even if a field kept the focus.
    if (!isRemoteInterfaceEvent && !m_isPresenting
        && (isEditingText(controller.libraryList()) || isEditingText(controller.groupList())
            || isEditingText(controller.searchField())))
        return false;
    // A still image that replaces the movie counts as a picture, even without a current movie.
    const bool pictureShown = (m_playerView && !m_playerView->movieReplacingImage().isNull()) || currentMovie();
    const ZRKeyContext context = keyContext();
    // By default Qt reports the Command key as ControlModifier on macOS.
    const bool command = event->modifiers() & Qt::ControlModifier;

    switch (event->key()) {
    case Qt::Key_Space:
        // A space key that yields other text, through a modifier for instance, is not play or
        // pause.
        if (event->text() != QStringLiteral(" "))
            return false;
        if (isRemoteInterfaceEvent)
            return remoteInterfaceEnter();
        if (!pictureShown)
            return beep();
        showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
        // Clicking the switch sends the key down the same path as the mouse.
        if (m_playPauseSwitch)
            m_playPauseSwitch->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (isRemoteInterfaceEvent) {
            ZRRemoteInterfaceWindow::remoteInterfaceWindow()->step(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // The group list and group view move their own selection, so the key has to reach them.
        if (context.focusOnGroupList || context.focusOnGroupView)
            return false;
        if (controller.isPlaylistAccessible() && controller.libraryList()) {
            // The library list gets the arrow even without the focus, so the selection can be
            // moved from elsewhere in the window.
            QCoreApplication::sendEvent(controller.libraryList(), event);
            return true;
        }
        return beep();
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int delta = event->key() == Qt::Key_Left ? -1 : 1;
        if (isRemoteInterfaceEvent)
            return delta < 0 ? remoteInterfaceSelectParent() : remoteInterfaceSelectChild();
        // The focus tests come before the picture test: the library list gets its arrows, and the
        // group views keep theirs, even when no movie is open.
        if (context.mainWindowIsKey && context.focusOnLibraryList) {
            QCoreApplication::sendEvent(controller.libraryList(), event);
            return true;
        }
        if (context.mainWindowIsKey && (context.focusOnGroupList || context.focusOnGroupView))
            return false;
        if (!pictureShown)
            return beep();
        if (command)
            return false;
        // A still image has no frames to step through, so the arrows go to the previous or next
        // playlist item instead.
        if ((m_playerView && !m_playerView->movieReplacingImage().isNull())
            || isStillImage(m_currentMovieRepresentation)) {
            walkPlaylistWithSortedIndexDelta(delta);
            return true;
        }
        updateTimeDisplay(m_playerView);
        if (std::shared_ptr<ZRMovie> movie = currentMovie()) {
            if (delta < 0)
                movie->stepBackward();
            else
                movie->stepForward();
        }
        showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return scrollGroupViewForKey(event->key());
    case Qt::Key_Enter:
        if (isRemoteInterfaceEvent)
            return remoteInterfaceEnter();
        // Enter tries to edit the selected name first and plays only if there is nothing to edit;
        // Return goes straight to playing.
        if (editSelectedNameForEnter(context))
            return true;
        return playSelectionForReturn(context);
    case Qt::Key_Return:
        if (isRemoteInterfaceEvent)
            return remoteInterfaceEnter();
        return playSelectionForReturn(context);
    case Qt::Key_Escape:
        if (isRemoteInterfaceEvent)
            return remoteInterfaceEscape();
        // Each press undoes one layer, the outermost first. With a movie playing in a
        // presentation, the first press ends the presentation, the second pauses, the third closes
        // the movie, the fourth clears the library selection and a fifth beeps.
        if (m_isPresenting)
            togglePresentation(nullptr);
        else if (isPlaying())
            playPause(nullptr);
        else if (!m_currentMovieRepresentation.isNil())
            chooseNoMovie();
        else if (controller.libraryList() && controller.libraryList()->selectionModel()
            && controller.libraryList()->selectionModel()->hasSelection())
            controller.libraryList()->clearSelection();
        else
            return beep();
        return true;
    default:
        return false;
    }
}

// Scrolls the visible group view, or else the visible group list, wherever the focus is in their
// window. False, when neither is shown in the active window, passes the key on.
bool ZRMainControllerPlayback::scrollGroupViewForKey(int key)
{
    ZRMainController& controller = controllerOf(this);
    auto isKeyAndShown = [](QWidget* view) {
        return view && view->isVisible() && view->window() && view->window()->isActiveWindow();
    };
    QWidget* target = isKeyAndShown(controller.groupView()) ? controller.groupView()
        : isKeyAndShown(controller.groupList())             ? controller.groupList()
                                                            : nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    // The target may only wrap its scroll area, so one is looked for among its children.
    if (!area && target)
        area = target->findChild<QAbstractScrollArea*>();
    if (!area)
        return false;
    QScrollBar* bar = area->verticalScrollBar();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Nothing left to show in that direction: the key goes on.
        const bool down = key == Qt::Key_PageDown;
        if (down ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum())
            return false;
        // Moves by one visible page; the scroll bar limits the value itself. At 900 of 1000 with a
        // page of 400, 1300 is asked for and 1000 results.
        bar->setValue(bar->value() + (down ? 1 : -1) * area->viewport()->height());
        return true;
    }
    // Home and End count as handled even when the view is already there, unlike the page keys.
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return true;
    default:
        bar->setValue(bar->maximum());
        return true;
    }
}

// False means that no name could be edited; handleKeyDown then plays the selection.
bool ZRMainControllerPlayback::editSelectedNameForEnter(const ZRKeyContext& context)
{
    ZRMainController& controller = controllerOf(this);
    if (context.focusOnGroupList) {
        auto* table = qobject_cast<ZRGroupTableView*>(controller.groupList());
        const QModelIndexList rows = table && table->selectionModel() ? table->selectionModel()->selectedRows()
                                                                      : QModelIndexList();
        // With several rows selected it would be unclear which name is meant.
        if (rows.count() != 1)
            return false;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            // Found by its identifier, so the name column may stand at any position.
            if (table->columnIdentifier(column) == QLatin1String("GroupListName")) {
                table->edit(table->model()->index(rows.first().row(), column));
                return true;
            }
        }
        return false;
    }
    if (context.focusOnLibraryList && controller.libraryList()) {
        const QModelIndex current = controller.libraryList()->currentIndex();
        if (!current.isValid())
            return false;
        // Editing goes to column 0 of the current row, whichever column is current.
        controller.libraryList()->edit(current.siblingAtColumn(0));
        return true;
    }
    return false;
}

bool ZRMainControllerPlayback::playSelectionForReturn(const ZRKeyContext& context)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray items;
    // The focus picks the source. Without focus on either group view, the library selection is
    // used if the playlist is accessible, even when the library list lacks the focus.
    if (context.focusOnGroupList)
        items = controller.selectedGroupListItems();
    else if (context.focusOnGroupView) {
        if (auto* grid = qobject_cast<ZRGroupView*>(controller.groupView()))
            items = grid->selectedItems();
    } else if (controller.isPlaylistAccessible())
        items = controller.selectedLibraryItems();
    if (items.isNil() || items.isEmpty())
        return beep();
    const ZRValue first = items.firstObject();
    // Only the first selected item is opened. If it is not a movie nothing opens, but the key
    // still counts as handled and does not beep.
    if (ZRLibraryContainer::isMovieValue(first))
        chooseMovieRepresentation(first, true, !defaults().boolForKey(QStringLiteral("Do Not Play On Open")), false);
    return true;
}
