// Still images in the player, the movie selection and its recorded edits, custom
// poster images and screenshots.

#include "playback/editing/ZRMainControllerEditing.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "platform/ZRLocalizedString.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "playback/ZRPlayerWindowPrototype.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QThreadPool>

namespace {

// The cast is valid only because the facet is a base of ZRMainController; the protected
// constructor keeps others from making one on its own.
ZRMainController& controllerOf(ZRMainControllerEditing* facet) { return static_cast<ZRMainController&>(*facet); }
const ZRMainController& controllerOf(const ZRMainControllerEditing* facet)
{
    return static_cast<const ZRMainController&>(*facet);
}

// Also runs on the worker thread, so it uses nothing but its own reader. A file that cannot be
// read gives a null image.
QImage readImageFile(const QString& path)
{
    QImageReader reader(path);
    // Must be set before reading: it turns the picture by the orientation stored in the file.
    reader.setAutoTransform(true);
    return reader.read();
}

// The smallest area a poster is taken from, in either direction.
constexpr int MinimumPosterAreaSide = 10;

} // namespace

ZRMainControllerEditing::ZRMainControllerEditing() = default;

ZRMainControllerEditing::~ZRMainControllerEditing()
{
    // No worker may still be making a picture for a controller that is gone.
    if (m_stillImageQueue) {
        // Clearing comes first so that waiting covers only the picture already being made, not the
        // whole queue.
        m_stillImageQueue->clear();
        m_stillImageQueue->waitForDone();
    }
}

// Still images ---------------------------------------------------------------------------

void ZRMainControllerEditing::showMovieReplacingImage()
{
    ZRMainController& controller = controllerOf(this);
    auto item = controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    ZRMovieView* view = controller.playerView();
    if (!item || !view)
        return;
    // Path, settings and angle are taken here, with the settings copied, so the worker does not
    // have to touch the movie representation while this thread may change it.
    const QString path = item->path();
    const ZRDictionary settings = item->userSettings().copy();
    const int angle = item->angle();

    // 1. The small image: the cached poster, else one made from the file.
    QImage fileImage;
    QImage smallImage = item->posterImageInstanceOnly(true, false, false, false);
    if (smallImage.isNull()) {
        // Kept for the worker, so that a file decoded here is not decoded a second time. With a
        // cached poster it stays null and the worker reads the file itself.
        fileImage = readImageFile(path);
        smallImage = ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(
            fileImage, settings, angle, QSizeF(200, 200));
    }
    // 2.
    m_isPreloadingMovieReplacingImage = true;
    view->setMovieReplacingImage(smallImage);
    view->update();

    // 3. One picture at a time; a newer still image drops the work still waiting.
    if (!m_stillImageQueue) {
        m_stillImageQueue = std::make_unique<QThreadPool>();
        m_stillImageQueue->setMaxThreadCount(1);
    } else {
        // This removes only work that has not begun. A picture already being made runs to its end,
        // and applyFullStillImage turns its result away.
        m_stillImageQueue->clear();
    }
    QObject* context = &controller;
    // The worker captures values, with images shared by reference count, and makes no call on the
    // view. The small image travels along as the mark by which the result is matched later.
    m_stillImageQueue->start([this, context, path, settings, angle, fileImage, smallImage] {
        const QImage source = fileImage.isNull() ? readImageFile(path) : fileImage;
        const QImage picture
            = ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(source, settings, angle, QSizeF());
        // The queued call runs on the controller's thread, the only place where the view and the
        // sliders may be touched.
        QMetaObject::invokeMethod(
            context, [this, smallImage, picture] { applyFullStillImage(smallImage, picture); }, Qt::QueuedConnection);
    });
}

// Copies of a QImage share their cache key, so equal keys mean the view still shows the small
// image this work began with. A null picture leaves the small image in place.
void ZRMainControllerEditing::applyFullStillImage(const QImage& smallImage, const QImage& picture)
{
    ZRMainController& controller = controllerOf(this);
    ZRMovieView* view = controller.playerView();
    // 4. Only for the picture still shown: a later still image has replaced it otherwise.
    if (!view || view->movieReplacingImage().cacheKey() != smallImage.cacheKey() || picture.isNull())
        return;
    m_isPreloadingMovieReplacingImage = false;
    view->setMovieReplacingImage(picture);
    view->update();
    if (controller.timeSlider())
        controller.timeSlider()->update();
    // Protects the divisions below. For example, a small image 200 wide at magnification 1 and a
    // picture 4000 wide give 200 / 4000 * 1 = 0.05, which again shows 200 across. When presenting,
    // the view's width decides instead: 1600 / 4000 = 0.4.
    if (picture.width() <= 0)
        return;
    // The picture keeps the size on screen that the small image had.
    if (controller.isPresenting())
        controller.setCurrentMagnification(double(view->width()) / picture.width());
    else
        controller.setCurrentMagnification(
            double(smallImage.width()) / picture.width() * controller.currentMagnification());
    // Comes last because the menu mark follows the magnification just set.
    controller.selectCurrentMagnificationMenuItem();
}

// The selection --------------------------------------------------------------------------

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMainControllerEditing::movieRepresentationForSender(
    QObject* sender) const
{
    // A sender that is no action, or an action that represents no movie, falls through to the
    // current movie.
    if (auto* item = qobject_cast<QAction*>(sender))
        if (auto represented = representedObject(item).objectAs<ZRMovieRepresentationPrototype>())
            return represented;
    return controllerOf(this).currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
}

std::shared_ptr<ZRMovie> ZRMainControllerEditing::selectableMovieForSender(QObject* sender) const
{
    const auto item = movieRepresentationForSender(sender);
    if (!item || item->isConsideredStillImage())
        return nullptr;
    // A replacing image blocks only the current movie, since that is what the player view shows. A
    // different movie named by the sender can still have its selection changed.
    const ZRMovieView* view = controllerOf(this).playerView();
    if (view && !view->movieReplacingImage().isNull()
        && item == controllerOf(this).currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>())
        return nullptr;
    std::shared_ptr<ZRMovie> movie = item->movieInstanceOnly(true, false);
    return movie && movie->isLinearMovie() ? movie : nullptr;
}

void ZRMainControllerEditing::setSelectionStart(QObject* sender)
{
    const std::shared_ptr<ZRMovie> movie = selectableMovieForSender(sender);
    if (!movie)
        return;
    // Times may come in different scales, so they are all converted to the movie's own before
    // their plain integers are compared.
    const qint32 scale = movie->timeScale();
    const qint64 start = movie->currentTime().convertedToScale(scale).timeValue;
    qint64 end = movie->selection().end().convertedToScale(scale).timeValue;
    // An end below 1 means that nothing is selected yet; this test is needed at start 0, where end
    // < start would not catch it. With start 3000, an old end of 1200 becomes the duration, while
    // an end of 4500 stays.
    if (end < 1 || end < start)
        end = movie->duration().convertedToScale(scale).timeValue;
    selectTimes(*movie, start, end);
}

void ZRMainControllerEditing::setSelectionEnd(QObject* sender)
{
    const std::shared_ptr<ZRMovie> movie = selectableMovieForSender(sender);
    if (!movie)
        return;
    const qint32 scale = movie->timeScale();
    const qint64 end = movie->currentTime().convertedToScale(scale).timeValue;
    const qint64 start = movie->selection().time.convertedToScale(scale).timeValue;
    // With the present time at 3000, a start of 1200 stays and gives 1200 to 3000; a start of 4500
    // lies behind the end and becomes 0. The length can therefore not turn negative.
    selectTimes(*movie, end < start ? 0 : start, end);
}

void ZRMainControllerEditing::selectAll(QObject* sender)
{
    if (const std::shared_ptr<ZRMovie> movie = selectableMovieForSender(sender))
        selectTimes(*movie, 0, movie->duration().convertedToScale(movie->timeScale()).timeValue);
}

void ZRMainControllerEditing::clearSelection(QObject* sender)
{
    // A zero length at time 0 stands for no selection, which setSelectionStart recognises by its
    // end below 1.
    if (const std::shared_ptr<ZRMovie> movie = selectableMovieForSender(sender))
        selectTimes(*movie, 0, 0);
}

void ZRMainControllerEditing::selectTimes(ZRMovie& movie, qint64 start, qint64 end)
{
    const qint32 scale = movie.timeScale();
    // The selection is kept as a start and a length, not as two points: 1200 to 3000 is stored as
    // time 1200 with duration 1800. Callers must pass an end that is not before the start.
    movie.setSelection({ ZRMovieTime::make(start, scale), ZRMovieTime::make(end - start, scale) });
    if (ZRMovieTimeSlider* slider = controllerOf(this).timeSlider())
        slider->update();
}

// Edits ------------------------------------------------------------------------------------

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMainControllerEditing::editableCurrentMovieRepresentation() const
{
    const ZRMainController& controller = controllerOf(this);
    auto item = controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    const ZRMovieView* view = controller.playerView();
    // A non-null result promises a player view and an open current movie as well, so the edit
    // commands use both without testing them again.
    if (!item || !view || !view->movieReplacingImage().isNull() || !controller.currentMovie())
        return nullptr;
    return item;
}

// Brings the time slider and the status fields in line with the movie, whose duration and
// selection an edit may have changed.
void ZRMainControllerEditing::editingDidChangeMovie()
{
    ZRMainController& controller = controllerOf(this);
    if (controller.timeSlider())
        controller.timeSlider()->update();
    controller.updateStatusFields();
}

void ZRMainControllerEditing::trimToTimeRange(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    // Playback stops before the movie's times change under it, and stays stopped even when there
    // turns out to be nothing to edit.
    if (controller.isPlaying())
        controller.pause();
    const auto item = editableCurrentMovieRepresentation();
    // The item is tested first because only then is currentMovie known to be there. The display is
    // refreshed only when the trim reports success.
    if (item && item->trimToTimeRange(controller.currentMovie()->selection(), true))
        editingDidChangeMovie();
}

void ZRMainControllerEditing::deleteSelection(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    if (controller.isPlaying())
        controller.pause();
    const auto item = editableCurrentMovieRepresentation();
    // Same order as in trimToTimeRange: the item vouches for the current movie, and a refused
    // deletion refreshes nothing.
    if (item && item->deleteTimeRange(controller.currentMovie()->selection(), true))
        editingDidChangeMovie();
}

void ZRMainControllerEditing::cut(QObject*)
{
    if (const auto item = editableCurrentMovieRepresentation())
        item->cutFromMovieView(controllerOf(this).playerView(), true);
    editingDidChangeMovie();
}

void ZRMainControllerEditing::copy(QObject*)
{
    if (editableCurrentMovieRepresentation())
        controllerOf(this).playerView()->copy();
    editingDidChangeMovie();
}

void ZRMainControllerEditing::paste(QObject*)
{
    const auto item = editableCurrentMovieRepresentation();
    // One beep covers both cases: no editable movie, and a paste that was refused.
    if (!item || !item->pasteToMovieView(controllerOf(this).playerView(), true))
        QApplication::beep();
    editingDidChangeMovie();
}

void ZRMainControllerEditing::undoEditing(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    if (controller.isPlaying())
        controller.pause();
    auto item = controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    if (!item)
        return;
    // Asked before the steps are removed, while the answer still describes the state the user
    // sees. A movie that was not open is not opened merely to revert it.
    const bool wasOpen = item->movieInstanceOnly(true, false) != nullptr;
    item->removeEditingSteps();
    if (!wasOpen)
        return;
    // The stop callback is released before the movie is replaced and armed again only once the
    // view holds the reloaded one; a failed reload leaves it off.
    controller.disposeStopCallback();
    const std::shared_ptr<ZRMovie> reloaded = item->movie();
    if (reloaded) {
        // The reopened movie does not know the user's volume, so it is taken from the slider: 75
        // of 100 gives 0.75. The lower bound of 1 avoids dividing by zero.
        if (QSlider* slider = controller.volumeSlider())
            reloaded->setVolume(float(slider->value()) / std::max(1, slider->maximum()));
        if (ZRMovieView* view = controller.playerView())
            view->setMovie(reloaded);
        controller.armStopCallback();
    }
    editingDidChangeMovie();
}

// Posters and screenshots --------------------------------------------------------------------

void ZRMainControllerEditing::setPlaybackControlsOrderedOut(bool orderedOut)
{
    // Nested: the poster command orders them out around a screenshot that does too.
    ZRPlaybackControlWindow* controls = controllerOf(this).playbackControlWindow();
    // Only the outermost pair acts. A poster from an area counts 0 to 1 and hides, the screenshot
    // inside counts to 2 and back to 1, and the last call reaches 0 and shows. Controls that were
    // already hidden stay hidden, and a surplus false call is ignored.
    if (orderedOut) {
        if (m_controlsOrderedOutDepth++ == 0 && controls && controls->isVisible()) {
            controls->hide();
            m_controlsWereVisible = true;
        }
    } else if (m_controlsOrderedOutDepth > 0 && --m_controlsOrderedOutDepth == 0 && m_controlsWereVisible) {
        m_controlsWereVisible = false;
        if (controls)
            controls->show();
    }
}

void ZRMainControllerEditing::setCustomPosterImage(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // A missing sender or an unset property reads as 0 and so makes the poster again.
    const int tag = sender ? sender->property("tag").toInt() : 0;
    // Held for the whole command, because selecting an area and taking the screenshot can let
    // events run; the preview updated at the end is then still that of the movie it began with.
    const ZRValue current = controller.currentMovieRepresentation();
    auto item = current.objectAs<ZRMovieRepresentationPrototype>();
    if (tag <= 0) {
        // The current movie, else the movies such items apply to.
        const ZRArray movies = item ? ZRArray { current } : controller.actionMovieRepresentations();
        for (const ZRValue& value : movies) {
            if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>()) {
                // The old poster must go before posterImage is asked, or it could simply be handed
                // back.
                movie->clearPosterImage();
                movie->posterImage();
                controller.updateMovieRepresentationPreview(value, false);
            }
        }
        return;
    }
    if (!item)
        return;
    // From here to the matching call below there must be no early return, or the count would stay
    // up and the controls hidden.
    setPlaybackControlsOrderedOut(true);
    if (tag != 2) {
        item->setCustomPosterImageFromView(controller.playerView());
    } else if (controller.playerWindow()) {
        if (controller.isPlaying())
            controller.pause();
        // The user drags the area over the player, in screen coordinates.
        QRect area;
        // Both sides must reach the minimum: an area of 300 by 8 is dropped and the poster stays
        // as it was.
        if (controller.selectMovieArea(&area, false, true) && area.width() >= MinimumPosterAreaSide
            && area.height() >= MinimumPosterAreaSide) {
            const QImage screenshot = screenshotWithScreenRect(area);
            if (!screenshot.isNull())
                item->setPosterImage(screenshot, true);
        }
    }
    setPlaybackControlsOrderedOut(false);
    controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    controller.updateMovieRepresentationPreview(current, false);
}

QImage ZRMainControllerEditing::screenshotWithScreenRect(const QRect& screenRect)
{
    QScreen* screen = screenRect.isEmpty() ? QGuiApplication::primaryScreen()
                                           : QGuiApplication::screenAt(screenRect.center());
    // The centre of a rectangle can lie on no screen, for instance in a gap between two; the
    // primary screen is used then.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Leaves before the controls are ordered out, so the count stays balanced.
    if (!screen)
        return {};
    // The hovering controls are not part of the picture.
    setPlaybackControlsOrderedOut(true);
    // Hiding takes effect on screen only once events have run. User input is held back so that no
    // other command starts in the middle of the grab.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QRect geometry = screen->geometry();
    // The grab counts from the screen's own corner. On a screen at (1920, 0), a rectangle at
    // (2000, 100) becomes (80, 100).
    const QRect area = screenRect.isEmpty() ? QRect(QPoint(0, 0), geometry.size())
                                            : screenRect.translated(-geometry.topLeft());
    const QPixmap grabbed = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    setPlaybackControlsOrderedOut(false);
    return grabbed.isNull() ? QImage() : grabbed.toImage();
}

// --- The time slider's menu ---

QMenu* ZRMainControllerEditing::timeSliderMenu()
{
    ZRMainController& controller = controllerOf(this);
    const ZRMovieView* view = controller.playerView();
    const std::shared_ptr<ZRMovie> movie = controller.currentMovie();
    if (!movie || !movie->isLinearMovie() || (view && !view->movieReplacingImage().isNull()))
        return nullptr;
    using Command = void (ZRMainController::*)(QObject*);
    // An entry without a title stands for a separator. The titles are the keys that get localized,
    // so a changed title needs its translation changed too.
    const struct {
        const char* title;
        Command command;
    } items[] = {
        { "Set Selection Start", &ZRMainController::setSelectionStart },
        { "Set Selection End", &ZRMainController::setSelectionEnd },
        { "Clear Selection", &ZRMainController::clearSelection },
        { nullptr, nullptr },
        { "Save Selection as QuickTime Movie...", &ZRMainController::saveSelectionAs },
        { "Export Selection...", &ZRMainController::exportSelection },
        { nullptr, nullptr },
        { "Cut", &ZRMainController::cut },
        { "Copy", &ZRMainController::copy },
        { "Paste", &ZRMainController::paste },
        { "Delete", &ZRMainController::deleteSelection },
        { "Trim to Selection", &ZRMainController::trimToTimeRange },
        { nullptr, nullptr },
        { "Revert to Original", &ZRMainController::undoEditing },
    };
    auto* menu = new QMenu(ZRLocalizedString("Time Slider Options"));
    const ZRValue current = controller.currentMovieRepresentation();
    for (const auto& item : items) {
        if (!item.title) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(ZRLocalizedString(item.title));
        // Ties the action to the movie current at this moment; the selection commands find it
        // again through movieRepresentationForSender.
        setRepresentedObject(action, current);
        // The command is captured by value because the table is gone when the menu is used. The
        // action passes itself as the sender, and the connection ends with the controller.
        QObject::connect(action, &QAction::triggered, &controller,
            [&controller, action, command = item.command] { (controller.*command)(action); });
    }
    return menu;
}
