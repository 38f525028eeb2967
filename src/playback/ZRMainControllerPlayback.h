#pragma once

#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "platform/movie/ZRMovieTime.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QPointer>
#include <QSizeF>
#include <QSlider>
#include <QString>

#include <functional>
#include <memory>

class QInputEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QScreen;
class QUrl;
class QWidget;
class ZRMovie;
class ZRMovieRepresentationPrototype;
#include "playback/ZRPlaybackControlWindow.h"
class ZRPlayerWindowPrototype;
class ZRShieldWindow;

// Playback's part of the application controller: the movie in the player and the
// next one, choosing and closing movies, playing, pausing and continuing through
// the library, the Last Watched list, the clock (time display, volume, winding),
// the player's size and the playback controls' place.
//
// Still to come with presentation mode, the visible area and aspect ratio, the
// keyboard, media keys and the remote control: the operations below marked so keep
// the state their callers rely on.
class ZRMainControllerPlayback {
public:
    // --- The current movie ---
    ZRValue currentMovieRepresentation() const { return m_currentMovieRepresentation; }
    ZRValue nextMovieRepresentation() const { return m_nextMovieRepresentation; }
    // The containers from the current movie's parent up to its top-level storage.
    ZRArray currentMovieRepresentationAncestors() const { return m_currentMovieRepresentationAncestors; }
    bool isPresenting() const { return m_isPresenting; }
    bool isMuted() const { return m_isMuted; }
    double currentMagnification() const { return m_currentMagnification; }
    double currentMagnificationQuantum() const { return m_currentMagnificationQuantum; }
    void setCurrentMagnification(double magnification) { m_currentMagnification = magnification; }
    bool currentMovieIsPlayable() const { return m_currentMovieIsPlayable; }
    bool currentMovieHasVideo() const { return m_currentMovieHasVideo; }
    bool currentMovieIsContinuing() const { return m_currentMovieIsContinuing; }
    bool currentMovieShouldAutoplay() const { return m_currentMovieShouldAutoplay; }
    bool currentMovieCanRememberState() const { return m_currentMovieCanRememberState; }
    QSizeF lastMovieSize() const { return m_lastMovieSize; }
    // The opened movie of the current item (never opened here), or null.
    std::shared_ptr<ZRMovie> currentMovie() const;

    // --- Choosing and playing ---
    // Makes the movie current in the player (or hands it to its application, or
    // starts its download); false when it cannot be opened.
    bool chooseMovieRepresentation(
        const ZRValue& movie, const QUrl& url, bool changeSelection, bool startPlaying, bool byContinuing);
    bool chooseMovieRepresentation(const ZRValue& movie, bool changeSelection, bool startPlaying, bool byContinuing);
    // A menu item's represented movie (tag 1: its parent is selected first).
    void chooseMovieRepresentationFromMenuItem(QObject* menuItem);
    // Takes nextMovieRepresentation (continuous play, slideshows).
    void chooseNextMovieRepresentation();
    void chooseNoMovie();
    void enablePlaybackForCurrentMovie();
    // Seeks the current movie, waiting in the event loop while it gets there; false
    // when the time is outside the movie.
    bool goToTimeInCurrentMovie(qint64 timeValue, const QString& message);
    // Raises the counter once per change of movie.
    void incrementCounterForMovieRepresentation(const ZRValue& movie, bool updateCounterDisplay);
    void play();
    void pause();
    void playPause(QObject* sender = nullptr);
    bool isPlaying() const;
    // The player reached the end of the movie.
    void movieDidStop();
    // The opened movie became playable (the player loaded it).
    void movieLoadStateDidChange();
    // A load error of the player: logged, a beep, the player stays on the movie.
    void movieLoadDidFail(const QString& reason);
    QString placeholderMessageForMovie(const std::shared_ptr<ZRMovie>& movie);
    QString placeholderMessageForItem(const ZRValue& item);
    // Recomputes the current movie's ancestors; a current proxy that left the tree is
    // replaced by its parent's child of the same unique ID, else by its original.
    void invalidateCurrentMovieRepresentationAncestors();
    // The launch's start: magnification and its quantum 1, not presenting, not muted.
    void resetPlayerStateForLaunch();

    // The resume rule: the whole seconds to seek to for a start time (a positive
    // scale), or -1 when the movie starts from its beginning.
    static qint64 resumeSecondsForTime(const ZRMovieTime& time, double durationSeconds);
    // "Slideshow Interval": at least 0.1 s, 1.5 s when absent.
    static double slideshowInterval();
    // The movie last counted, held weakly (a new movie at a freed one's address is
    // not taken for it).
    std::shared_ptr<ZRObject> lastCountedMovieRepresentation() const { return m_lastCountedMovie.lock(); }

    // --- Continuing and Last Watched ---
    ZRValue playableSiblingOfMovieRepresentation(const ZRValue& movie, int delta, ZRArray* getAncestors);
    static ZRValue siblingOfLibraryItem(const ZRValue& item, const ZRArray& siblings, qsizetype index, int delta,
        bool loop, const ZRValue& stopAt, bool mustBePlayable);
    ZRValue playableChildOfGroup(
        const ZRValue& group, bool enumerateInReverse, bool useFanOutProxies, const ZRValue& excludeMovie);
    void walkPlaylistWithSortedIndexDelta(int delta);
    void forwardPlaylist(QObject* sender = nullptr) { walkPlaylistWithSortedIndexDelta(1); }
    void backwardPlaylist(QObject* sender = nullptr) { walkPlaylistWithSortedIndexDelta(-1); }
    void addLastWatchedMovieRepresentation(const ZRValue& movie, const ZRValue& parent);
    static qsizetype maximumNumberOfLastWatchedMovieRepresentations();
    void releaseMovieForLastWatchedMovieDescription(const ZRDictionary& description);
    ZRArray lastWatchedMovieRepresentations();
    void clearLastWatchedMovieRepresentations(QObject* sender = nullptr);

    // --- Time display, volume and winding ---
    void updateTimeDisplay(QObject* sender);
    void updatePlayPauseControls();
    void setTimeForMovie(qint64 timeValue, const std::shared_ptr<ZRMovie>& movie);
    void timeSlide(QObject* sender);
    // "Volume" clamped to 0...1; 1 when absent.
    static double volume();
    void setVolume(double volume, bool adjustSlider, bool adjustPreference);
    void changeVolume(QObject* sender);
    void increaseVolume(QObject* sender = nullptr);
    void decreaseVolume(QObject* sender = nullptr);
    void mute(QObject* sender = nullptr);
    // "Step Interval" in seconds; 10 when absent or below 1.
    static qint64 stepInterval();
    // One wind step, or (a double click on a fast button) the jump to an end.
    void windCheckForFullWind(bool forward, bool checkForFullWind);
    void windForward(QObject* sender);
    void windBackward(QObject* sender);
    // The step of a wind: the plain step, or 1.5 times the last one when winding on
    // in the same direction within 2 s, capped by half the time left in the
    // direction of winding (never below the plain step).
    static qint64 windStep(qint64 plainStep, qint64 lastStep, bool accelerate, qint64 currentValue,
        qint64 durationValue, bool forward);
    // The click count of the last press of a fast button (counted here: Qt reports
    // only double clicks).
    void setFastButtonClickCount(int count) { m_fastButtonClickCount = count; }
    void goToTime(QObject* sender);
    QWidget* goToTimeWindow() const { return m_goToTimeWindow; }
    QLineEdit* goToTimeField() const { return m_goToTimeField; }

    // --- Sizing and the controls ---
    QWidget* resizeWindowForSize(QWidget* window, const QSizeF& size);
    // The same for a size in the platform's text form "{w, h}"; null when it does
    // not read as a size. The window is then kept inside its screen.
    QWidget* resizeWindowForCustomSize(QWidget* window, const QString& sizeText);
    void resizePlayerWindowForCurrentMagnification();
    QRect playerWindowZoomFrameWithAspectRatioLock(bool lock, bool center, bool changeMagnificationSetting);
    bool playerWindowIsZoomedWithAspectRatioLock(bool lock);
    void fitPlayerWindowToScreen(QObject* sender = nullptr);
    void selectCurrentMagnificationMenuItem();
    void setScale(QObject* sender);
    void increaseScale(QObject* sender = nullptr);
    void decreaseScale(QObject* sender = nullptr);
    // The next half step up, and down (never below 0.5).
    static double increasedMagnification(double magnification);
    static double decreasedMagnification(double magnification);
    QWidget* playbackControlView() const { return m_playbackControlView; }
    ZRPlaybackControlWindow* playbackControlWindow() const { return m_playbackControlWindow; }
    void updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(bool maintainPlayerFrame);
    bool showPlaybackControlsByFadingIn(bool fadeIn, bool inResponseToUserActivity);
    // Mouse activity: shows the player window's playback controls; with an event,
    // only while the application is active, the player window visible and the
    // pointer on it or its screen.
    bool showPlayerWindowAndPlaybackControlsByFadingIn(
        bool fadeIn, bool inResponseToUserActivity, QInputEvent* ifActiveOnSameScreenOnly);
    QSize windowWillResizeToSize(QWidget* window, const QSize& proposed);
    void windowDidMove(QWidget* window);
    QString alternateSliderMinimumMessage();
    QString alternateSliderMaximumMessage();
    // The size the player computes with: the replacing image's, else the movie's.
    QSizeF rotationAdjustedNaturalMovieSize() const;
    bool isLinearMovie() const;
    ZRPlayerWindowPrototype* playerWindow() const;

    // --- Views and controls (outlets of the interface files) ---
    ZRMovieView* playerView() const { return m_playerView; }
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
    // Connects the player's views and controls (after "MainWindow" loaded).
    void connectPlayerViews();
    // Loads "DedicatedPlayer" on first use; null when it cannot be loaded.
    QWidget* loadDedicatedPlayerWindow();

    // Tests: answer in place of the keyboard handling until it is built.
    struct ZRPlaybackStandIns {
        std::function<bool(QInputEvent* ifActiveOnSameScreenOnly)> showPlaybackControls;
        std::function<bool(QKeyEvent* event, bool isRemoteInterfaceEvent)> handleKeyDown;
    };
    void setPlaybackStandIns(ZRPlaybackStandIns standIns) { m_standIns = std::move(standIns); }
    // A key for the player or the remote interface; true when it was handled.
    // Still to come with the keyboard handling: every key; answers false.
    bool handleKeyDown(QKeyEvent* event, bool isRemoteInterfaceEvent);
    // Fast user switching. Still to come with the keyboard and media keys.
    void userSessionDidBecomeActive();
    void userSessionDidResign();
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
    // Still to come with the aspect-ratio lock: its state (unlocked until then), and
    // placing the switch in the title bar (this desktop draws title bars itself).
    bool isAspectRatioLocked() const { return false; }
    void positionAspectRatioLockSwitchForWindow(QWidget* window, bool forceUpdate);
    void updateAspectRatioLockSwitch();
    // Still to come with the visible area: the movie's frame in its container; the
    // player view fills it until then.
    void updatePlayerViewFrame();
    void updateAspectRatioWindow();
    // Still to come with presentation mode.
    void togglePresentation(QObject* sender);
    void updatePresentationWindowForScreen(QScreen* screen);
    void updatePresentationShieldWindows();
    void makeDedicatedPlayerWindowKeyAndOrderFrontByFadingIn(bool fadeIn);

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
    bool m_currentMovieIsContinuing = false;
    bool m_currentMovieShouldAutoplay = false;
    bool m_currentMovieCanRememberState = false;
    QSizeF m_lastMovieSize;
    bool m_lastMovieWasZoomed = false;
    bool m_isStopCallbackInstalled = false;
    QDateTime m_lastWindDate;

    QPointer<ZRMovieView> m_playerView;
    QPointer<QWidget> m_playbackControlView;
    QPointer<ZRPlaybackControlWindow> m_playbackControlWindow;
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
    QPointer<QWidget> m_goToTimeWindow;
    QPointer<QLineEdit> m_goToTimeField;

public:
    // The end-of-movie callback of the player's movie (armed while a movie plays in
    // the player; editing arms it again on a movie opened afresh).
    void armStopCallback();
    void disposeStopCallback();

private:
    void restorePositionOfCurrentMovie(bool wasAlreadyOpen);
    void postChangedMovieNotification();
    bool waitForSeek(double targetSeconds, const QString& message);

    ZRPlaybackStandIns m_standIns;
    std::weak_ptr<ZRObject> m_lastCountedMovie;
    std::unique_ptr<ZRShieldWindow> m_keptShield;
    qint64 m_lastWindStep = 0;
    int m_fastButtonClickCount = 0;
    bool m_timeDisplayScheduled = false;
    bool m_playerViewsConnected = false;
    bool m_systemEventTapRegistered = false;
    bool m_systemEventTapEnabled = true;
    bool m_hasRemoteControl = false;
    bool m_isListeningToRemoteControl = false;
};
