// The player's clock: the periodic time display, display sleep, setting the time,
// volume and mute, winding, and "Jump to Time".

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRButtonImage.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovie.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "platform/ZRDisplaySleepInhibitor.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
}

// Keeps itself running: the delayed call passes no sender and so arms the next one, while callers
// elsewhere pass a sender to refresh at once. Each pass picks the delay for the next tick, notices
// playback that has stopped and renews the display sleep state.
void ZRMainControllerPlayback::updateTimeDisplay(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // An image standing in for the movie counts as having no movie, so neither loaded time nor
    // duration is looked at then.
    const bool replacing = m_playerView && !m_playerView->movieReplacingImage().isNull();
    std::shared_ptr<ZRMovie> movie = replacing ? nullptr : currentMovie();
    double interval = 0.5;
    bool videoPlaying = false;
    if (replacing || movie) {
        // A movie waiting in m_nextMovieRepresentation counts as playing, so the gap between two
        // movies neither lets the display sleep nor flips the switch to Play. The short interval
        // is used only while the control window can really be seen; an alpha of 0.1 or less counts
        // as hidden.
        if (isPlaying() || !m_nextMovieRepresentation.isNil()) {
            videoPlaying = m_currentMovieHasVideo;
            if (m_playbackControlWindow && m_playbackControlWindow->isVisible()
                && alphaValue(m_playbackControlWindow) > 0.1f)
                interval = 0.1;
        } else {
            // A stopped movie may still be loading, so the slider is redrawn on each tick until
            // the loaded part reaches the duration.
            if (movie && movie->maximumLoadedTimeValue() < movie->duration().timeValue && m_timeSlider)
                m_timeSlider->update();
            // The switch still shows playing although nothing plays, as when a movie ends by
            // itself. The update unchecks it, so this runs once per stop.
            if (m_playPauseSwitch && m_playPauseSwitch->isChecked())
                updatePlayPauseControls();
        }
    }
    // The flag keeps a single chain of ticks: a call with a sender starts one only if none was
    // started yet, and otherwise just refreshes. The tick itself must always arm its successor, or
    // the clock would stop.
    if (!sender || !m_timeDisplayScheduled) {
        m_timeDisplayScheduled = true;
        ZRDelayedPerformer::performSelector(
            &controller, QStringLiteral("updateTimeDisplay"), [&controller] { controller.updateTimeDisplay(nullptr); },
            interval);
    }
    if (m_timeSlider)
        m_timeSlider->doubleValue();
    // The display stays awake exactly while a picture plays.
    ZRDisplaySleepInhibitor::sharedInhibitor().setInhibited(videoPlaying);
    // The desktop's media controls show whether it plays.
    updateSystemEventTapState();
}

void ZRMainControllerPlayback::updatePlayPauseControls()
{
    ZRMainController& controller = controllerOf(this);
    // Must match the test in updateTimeDisplay, or the switch and the clock would disagree about a
    // movie that is about to follow.
    const bool playing = isPlaying() || !m_nextMovieRepresentation.isNil();
    if (m_playPauseSwitch) {
        m_playPauseSwitch->setChecked(playing);
        setButtonImageNamed(m_playPauseSwitch, playing ? QStringLiteral("ZRPause") : QStringLiteral("ZRPlay"));
    }
    if (QAction* item = controller.playPauseMenuItem())
        item->setText(playing ? ZRLocalizedString("Pause") : ZRLocalizedString("Play"));
    // Registration needs a current or next movie and also an active window of this application;
    // activeWindow() is null when another application has the focus.
    setSystemEventTapRegistered(
        (!m_currentMovieRepresentation.isNil() || !m_nextMovieRepresentation.isNil()) && QApplication::activeWindow());
}

// Takes the time in the movie's own units, so 1200 at a time scale of 600 is second 2. The value
// is not clamped here. A movie of indefinite duration has no position to go to and is left alone.
void ZRMainControllerPlayback::setTimeForMovie(qint64 timeValue, const std::shared_ptr<ZRMovie>& movie)
{
    if (!movie || movie->duration().isIndefinite())
        return;
    const ZRMovieTime now = movie->currentTime();
    movie->setCurrentTime(ZRMovieTime { timeValue, now.timeScale > 0 ? now.timeScale : movie->timeScale(), now.flags });
    // repaint() draws the slider before returning, so it keeps up with a drag, whereas update() on
    // the view only queues a redraw.
    if (m_timeSlider)
        m_timeSlider->repaint();
    if (m_playerView)
        m_playerView->update();
}

void ZRMainControllerPlayback::timeSlide(QObject* sender)
{
    auto* slider = qobject_cast<ZRMovieTimeSlider*>(sender);
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (!slider || !movie || (m_playerView && !m_playerView->movieReplacingImage().isNull()))
        return;
    // The slider still counts as down although it is not tracking and no mouse button is held. Its
    // value is then not taken as a request to seek; it is only redrawn.
    if (!slider->isTracking() && QApplication::mouseButtons() == Qt::NoButton && slider->isSliderDown()) {
        slider->update();
        return;
    }
    setTimeForMovie(slider->integerValue(), movie);
}

double ZRMainControllerPlayback::volume()
{
    // The type check separates a preference that was never set, which means full volume, from a
    // stored 0, which stays silent.
    const ZRValue stored = defaults().objectForKey(QStringLiteral("Volume"));
    if (!stored.isNumber())
        return 1.0;
    return std::clamp(defaults().doubleForKey(QStringLiteral("Volume")), 0.0, 1.0);
}

// Sets the movie, the slider and the stored preference separately, so that a caller can leave out
// the one the value came from or one that must not change. The mute item follows the value itself:
// any volume of 0 checks it, however it was reached.
void ZRMainControllerPlayback::setVolume(double value, bool adjustSlider, bool adjustPreference)
{
    ZRMainController& controller = controllerOf(this);
    value = std::clamp(value, 0.0, 1.0);
    if (std::shared_ptr<ZRMovie> movie = currentMovie(); movie && m_playerView && m_playerView->movieReplacingImage().isNull())
        movie->setVolume(float(value));
    // Rounds to the nearest slider position: 0.336 on a slider with maximum 100 becomes 34.
    if (adjustSlider && m_volumeSlider)
        m_volumeSlider->setValue(int(std::lround(value * m_volumeSlider->maximum())));
    if (adjustPreference)
        defaults().setFloat(float(value), QStringLiteral("Volume"));
    if (QAction* item = controller.muteMenuItem()) {
        item->setCheckable(true);
        item->setChecked(value == 0);
    }
    showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
}

void ZRMainControllerPlayback::changeVolume(QObject* sender)
{
    auto* slider = qobject_cast<QSlider*>(sender);
    // The slider is already where the user put it, so only movie and preference are set. std::max
    // guards against dividing by a maximum of 0.
    if (slider)
        setVolume(double(slider->value()) / std::max(1, slider->maximum()), false, true);
}

void ZRMainControllerPlayback::increaseVolume(QObject*)
{
    // Starts from the slider, not the preference: after muting the slider stands at 0, so one step
    // up gives 0.1 and stores that.
    const double value = m_volumeSlider ? double(m_volumeSlider->value()) / std::max(1, m_volumeSlider->maximum()) : volume();
    setVolume(std::min(1.0, value + 0.1), true, true);
}

void ZRMainControllerPlayback::decreaseVolume(QObject*)
{
    const double value = m_volumeSlider ? double(m_volumeSlider->value()) / std::max(1, m_volumeSlider->maximum()) : volume();
    setVolume(std::max(0.0, value - 0.1), true, true);
}

void ZRMainControllerPlayback::mute(QObject*)
{
    // The preference is left untouched in both directions, since it is what unmuting reads back:
    // with 0.7 stored, the first call sets 0 and the second 0.7.
    m_isMuted = !m_isMuted;
    setVolume(m_isMuted ? 0.0 : volume(), true, false);
}

qint64 ZRMainControllerPlayback::stepInterval()
{
    // Whole seconds; the caller multiplies by the time scale. A value below 1 would not move or
    // would reverse the winding, so 10 is used.
    const qint64 step = defaults().integerForKey(QStringLiteral("Step Interval"));
    return step < 1 ? 10 : step;
}

// Returns a signed step in movie time units, negative for backward. The sign of lastStep tells
// which way the previous wind went.
qint64 ZRMainControllerPlayback::windStep(
    qint64 plainStep, qint64 lastStep, bool accelerate, qint64 currentValue, qint64 durationValue, bool forward)
{
    // Acceleration starts over from the plain step on the first wind and after a change of
    // direction.
    if (!accelerate || lastStep == 0 || (lastStep > 0) != forward)
        return forward ? plainStep : -plainStep;
    qint64 magnitude = qint64(double(std::llabs(lastStep)) * 1.5);
    // Half of what is left in the direction of winding: the time to the end going
    // forward, the time before the position going backward.
    const qint64 half = (forward ? durationValue - currentValue : currentValue) / 2;
    // Steps shrink near the end but never below the plain step. With a plain step of 6000 and a
    // last step of 9000 in a movie of 60000, the magnitude is 13500; at 40000 half the rest is
    // 10000 and wins, at 50000 it is 5000 and 6000 is used.
    if (magnitude > half)
        magnitude = std::max(half, plainStep);
    return forward ? magnitude : -magnitude;
}

void ZRMainControllerPlayback::windCheckForFullWind(bool forward, bool checkForFullWind)
{
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (!movie || (m_playerView && !m_playerView->movieReplacingImage().isNull()))
        return;
    const ZRMovieTime duration = movie->duration();
    // Exactly the second click on a wind button jumps to the end or the start. With skipping
    // disabled by the preference, the click falls through and winds by an ordinary step.
    if (checkForFullWind && m_fastButtonClickCount == 2) {
        if (movie->hasQTVRTrack())
            return;
        if (!defaults().boolForKey(QStringLiteral("Disable Double-Click Skipping"))) {
            if (forward) {
                const double seconds = duration.timeScale > 0 ? double(duration.timeValue) / duration.timeScale : 0;
                // One unit before the duration, so that the position still lies inside the movie.
                goToTimeInCurrentMovie(duration.timeValue - 1,
                    ZRLocalizedString("Waiting for player position %1")
                        .arg(ZRDurationStringFromTimeInterval(seconds, false, false)));
            } else {
                goToTimeInCurrentMovie(0, ZRLocalizedString("Waiting for player position %1")
                                              .arg(ZRDurationStringFromTimeInterval(0, false, false)));
            }
            return;
        }
    }
    // Panorama movies do not exist here, so there is no field of view to zoom.
    const ZRMovieTime now = movie->currentTime();
    if (now.isIndefinite())
        return;
    showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
    const qint64 scale = now.timeScale > 0 ? now.timeScale : movie->timeScale();
    // Accelerates only if the preference is on and the previous wind was less than two seconds
    // ago. UTC keeps a daylight saving change from distorting the difference.
    const bool accelerate = m_lastWindDate.isValid() && defaults().boolForKey(QStringLiteral("Increase Consecutive Steps"))
        && m_lastWindDate.msecsTo(QDateTime::currentDateTimeUtc()) < 2000;
    const qint64 step = windStep(stepInterval() * scale, m_lastWindStep, accelerate, now.timeValue, duration.timeValue, forward);
    qint64 target = now.timeValue + step;
    // The order of the two limits matters: for a duration of 0 the first gives -1, which the
    // second raises to 0.
    if (target >= duration.timeValue)
        target = duration.timeValue - 1;
    if (target < 0)
        target = 0;
    movie->setCurrentTime(ZRMovieTime { target, now.timeScale, now.flags });
    // Passing the view as sender refreshes the display without adding a second chain of ticks.
    updateTimeDisplay(m_playerView);
    m_lastWindDate = QDateTime::currentDateTimeUtc();
    // Stores the step before clamping to the movie's ends, with its sign, as windStep needs both
    // for the next wind.
    m_lastWindStep = step;
}

void ZRMainControllerPlayback::windForward(QObject* sender)
{
    // Only the button itself can trigger the jump to the end; any other sender winds by a step.
    windCheckForFullWind(true, sender && sender == m_fastForwardButton);
}

void ZRMainControllerPlayback::windBackward(QObject* sender)
{
    windCheckForFullWind(false, sender && sender == m_fastBackwardButton);
}

// Serves both the command and the panel's buttons. A sender that is not a button opens the panel,
// a button with a negative tag closes it, and any other button, including one without a tag,
// carries out the jump.
void ZRMainControllerPlayback::goToTime(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    if (m_playerView && !m_playerView->movieReplacingImage().isNull())
        return;
    std::shared_ptr<ZRMovie> movie = currentMovie();
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button) {
        if (!m_goToTimeWindow) {
            // Loading with the controller as owner is expected to fill m_goToTimeWindow, which is
            // why it is tested again. Later calls reuse the window.
            ZRInterfaceFile::loadNibNamed(QStringLiteral("Time"), &controller);
            if (!m_goToTimeWindow)
                return;
            m_goToTimeWindow->setWindowTitle(ZRLocalizedString("Jump to Time"));
            centerOnce(m_goToTimeWindow);
        }
        const ZRMovieTime now = movie ? movie->currentTime() : ZRMovieTime();
        // Integer division drops the fraction: 4500 at scale 600 shows as 7 seconds.
        const qint64 seconds = now.timeScale > 0 ? now.timeValue / now.timeScale : 0;
        if (m_goToTimeField)
            m_goToTimeField->setText(ZRDurationStringFromTimeInterval(double(seconds), false, false));
        m_goToTimeWindow->show();
        m_goToTimeWindow->raise();
        m_goToTimeWindow->activateWindow();
        return;
    }
    if (button->property("tag").toInt() < 0) {
        if (m_goToTimeWindow)
            m_goToTimeWindow->close();
        return;
    }
    const QString text = m_goToTimeField ? m_goToTimeField->text() : QString();
    const double seconds = ZRTimeIntervalFromDurationString(text);
    // Converts seconds to movie units, so 7.5 at scale 600 gives 4500. Without a movie, -1 is
    // passed on.
    const qint64 value = movie ? qint64(seconds * movie->timeScale()) : -1;
    // On refusal the panel stays open with its text, so the user can correct it.
    if (!goToTimeInCurrentMovie(value, ZRLocalizedString("Waiting for player position %1").arg(text))) {
        QApplication::beep();
        return;
    }
    if (m_goToTimeWindow)
        m_goToTimeWindow->close();
}
