#pragma once

#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QSlider>

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

class QUrl;
class QInputEvent;
class QKeyEvent;
class QScreen;
class QWidget;

// Playback's part of the application controller: the movie in the player, the
// next one, the player's views and controls, and the state the other subsystems
// read.
//
// Still to come with playback: choosing, opening, playing and continuing movies,
// the player windows and their sizing, the playback controls, presentation mode,
// the media keys and the remote control. The operations below keep the state their
// callers rely on; each says what it still lacks.
class ZRMainControllerPlayback {
public:
    // The movie representation now in the player, or nil.
    ZRValue currentMovieRepresentation() const { return m_currentMovieRepresentation; }
    ZRValue nextMovieRepresentation() const { return m_nextMovieRepresentation; }
    // The containers from the current movie's parent up to its top-level storage.
    ZRArray currentMovieRepresentationAncestors() const { return m_currentMovieRepresentationAncestors; }
    // Whether the full-screen presentation is showing.
    bool isPresenting() const { return m_isPresenting; }
    bool isMuted() const { return m_isMuted; }
    double currentMagnification() const { return m_currentMagnification; }
    double currentMagnificationQuantum() const { return m_currentMagnificationQuantum; }
    bool currentMovieIsPlayable() const { return m_currentMovieIsPlayable; }
    // Chooses the movie for the player.
    // Still to come with choosing movies: opening it, the player window, playback,
    // the counter and the change notification; until then the choice is recorded
    // with the movie's ancestors and whether it can play.
    bool chooseMovieRepresentation(
        const ZRValue& movie, const QUrl& url, bool changeSelection, bool startPlaying, bool byContinuing);
    // Recomputes the current movie's ancestors; a current proxy that left the tree is
    // replaced by its parent's child of the same unique ID, else by its original.
    void invalidateCurrentMovieRepresentationAncestors();
    // The launch's start: magnification and its quantum 1, not presenting, not muted.
    void resetPlayerStateForLaunch();
    bool currentMovieHasVideo() const { return m_currentMovieHasVideo; }

    // The player's views and controls (outlets of the main window's interface file).
    ZRMovieView* playerView() const { return m_playerView; }
    QWidget* playbackControlView() const { return m_playbackControlView; }
    // The hovering controls window, made on first use; null until then.
    QWidget* playbackControlWindow() const { return m_playbackControlWindow; }
    // The dedicated player window (its own interface file), or null.
    QWidget* dedicatedPlayerWindow() const { return m_dedicatedPlayerWindow; }
    QAbstractButton* previousMovieButton() const { return m_previousMovieButton; }
    QAbstractButton* nextMovieButton() const { return m_nextMovieButton; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    QAbstractButton* playPauseSwitch() const { return m_playPauseSwitch; }
    ZRMovieTimeSlider* timeSlider() const { return m_timeSlider; }
    QAbstractButton* fastBackwardButton() const { return m_fastBackwardButton; }
    QAbstractButton* fastForwardButton() const { return m_fastForwardButton; }
    QAbstractButton* rotateButton() const { return m_rotateButton; }
    QAbstractButton* cropButton() const { return m_cropButton; }
    QAbstractButton* presentationSwitch() const { return m_presentationSwitch; }
    QAbstractButton* aspectRatioLockSwitch() const { return m_aspectRatioLockSwitch; }
    QSlider* statusProgressSlider() const { return m_statusProgressSlider; }

    // Mouse activity: shows the player window's playback controls; with an event,
    // only while the application is active, the player window visible and the
    // pointer on it or its screen. Answers whether the controls are to show.
    // Still to come with the playback controls: everything; answers false.
    bool showPlayerWindowAndPlaybackControlsByFadingIn(
        bool fadeIn, bool inResponseToUserActivity, QInputEvent* ifActiveOnSameScreenOnly);
    // Tests: answer in place of the playback controls and the keyboard handling
    // until they are built (empty functions restore the least answers).
    struct ZRPlaybackStandIns {
        std::function<bool(QInputEvent* ifActiveOnSameScreenOnly)> showPlaybackControls;
        std::function<bool(QKeyEvent* event, bool isRemoteInterfaceEvent)> handleKeyDown;
    };
    void setPlaybackStandIns(ZRPlaybackStandIns standIns) { m_standIns = std::move(standIns); }
    // A key for the player or the remote interface; true when it was handled.
    // Still to come with the keyboard handling: every key; answers false.
    bool handleKeyDown(QKeyEvent* event, bool isRemoteInterfaceEvent);
    // Fast user switching: pauses and resumes playback.
    // Still to come with the keyboard and media keys.
    void userSessionDidBecomeActive();
    void userSessionDidResign();
    // The opened movie's load state changed. Still to come with choosing movies.
    void movieLoadStateDidChange();
    // The media-key tap. Still to come with the media keys: the tap itself; the
    // state is kept.
    void setSystemEventTapRegistered(bool registered) { m_systemEventTapRegistered = registered; }
    bool isSystemEventTapRegistered() const { return m_systemEventTapRegistered; }
    void setSystemEventTapEnabled(bool enabled) { m_systemEventTapEnabled = enabled; }
    bool isSystemEventTapEnabled() const { return m_systemEventTapEnabled; }
    void clearSystemEventTap();
    // The remote listener. Still to come with the remote control: the input device;
    // the listening state is kept.
    void createRemoteControl();
    bool hasRemoteControl() const { return m_hasRemoteControl; }
    void startListeningToRemoteControl();
    void stopListeningToRemoteControl();
    bool isListeningToRemoteControl() const { return m_isListeningToRemoteControl; }
    void showRemoteInterface();
    // Still to come with the aspect-ratio lock: placing the switch in the title bar
    // (this desktop draws title bars itself); the switch stays in the controls.
    void positionAspectRatioLockSwitchForWindow(QWidget* window, bool forceUpdate);
    void updateAspectRatioLockSwitch();
    void updatePlayerViewFrame();
    void updateAspectRatioWindow();
    // Resizes the window (the main window when null is the player window's place)
    // so that its player container gets the size; answers the window.
    QWidget* resizeWindowForSize(QWidget* window, const QSizeF& size);
    // The same for a size in the platform's text form "{w, h}"; null when it does
    // not read as a size.
    QWidget* resizeWindowForCustomSize(QWidget* window, const QString& sizeText);
    // Still to come with the playback controls: laying out the static strip or the
    // hovering window.
    void updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(bool maintainPlayerFrame);
    // The player's volume (0...1). Still to come with the player: the movie's volume.
    double volume() const { return m_volume; }
    void pause();
    // Clears the current movie. Still to come with choosing movies: closing it.
    void chooseNoMovie();
    // Still to come with presentation mode.
    void updatePresentationWindowForScreen(QScreen* screen);
    void updatePresentationShieldWindows();
    // Still to come with the player windows: fading the dedicated window in.
    void makeDedicatedPlayerWindowKeyAndOrderFrontByFadingIn(bool fadeIn);
    // Whether the current movie plays along a time line (a panorama movie does not).
    // Still to come with the movie objects: the opened movie's answer; true.
    bool isLinearMovie() const { return true; }
    // The size of the current movie's picture with its rotation (zero without one).
    // Still to come with the movie objects.
    QSizeF rotationAdjustedNaturalMovieSize() const { return {}; }

protected:
    ZRMainControllerPlayback();
    ~ZRMainControllerPlayback();

    ZRValue m_currentMovieRepresentation;
    ZRValue m_nextMovieRepresentation;
    ZRArray m_currentMovieRepresentationAncestors;
    bool m_isPresenting = false;
    bool m_isMuted = false;
    double m_currentMagnification = 1.0;
    double m_currentMagnificationQuantum = 1.0;
    bool m_currentMovieIsPlayable = false;
    bool m_currentMovieHasVideo = false;
    double m_volume = 1.0;

    QPointer<ZRMovieView> m_playerView;
    QPointer<QWidget> m_playbackControlView;
    QPointer<QWidget> m_playbackControlWindow;
    QPointer<QWidget> m_dedicatedPlayerWindow;
    QPointer<QAbstractButton> m_previousMovieButton;
    QPointer<QAbstractButton> m_nextMovieButton;
    QPointer<QSlider> m_volumeSlider;
    QPointer<QAbstractButton> m_playPauseSwitch;
    QPointer<ZRMovieTimeSlider> m_timeSlider;
    QPointer<QAbstractButton> m_fastBackwardButton;
    QPointer<QAbstractButton> m_fastForwardButton;
    QPointer<QAbstractButton> m_rotateButton;
    QPointer<QAbstractButton> m_cropButton;
    QPointer<QAbstractButton> m_presentationSwitch;
    QPointer<QAbstractButton> m_aspectRatioLockSwitch;
    QPointer<QSlider> m_statusProgressSlider;

private:
    ZRPlaybackStandIns m_standIns;
    bool m_systemEventTapRegistered = false;
    bool m_systemEventTapEnabled = true;
    bool m_hasRemoteControl = false;
    bool m_isListeningToRemoteControl = false;
};
