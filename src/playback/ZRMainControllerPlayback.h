#pragma once

#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "platform/ZRMediaKeyTap.h"
#include "platform/ZRRemoteControl.h"
#include "platform/movie/ZRMovieTime.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QSlider>
#include <QString>

#include <functional>
#include <optional>
#include <memory>

class ZRWindowFrameTracker;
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
class ZRFullScreenMessageWindow;
class ZRShieldWindow;

// Playback's part of the application controller: the movie in the player and the
// next one, choosing and closing movies, playing, pausing and continuing through
// the library, the Last Watched list, the clock (time display, volume, winding),
// the player's size and the playback controls' place, presentation, the picture's
// shape, the keys, media keys and the remote (each in a source file of its own).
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
    // A resize the user makes: the player window keeps the picture's shape and sets
    // the magnification from it; the main window keeps room for the group area.
    QSize windowWillResizeToSize(QWidget* window, const QSize& proposed);
    // The frame the zoom button gives the window (outer frames): the player window
    // fits the movie to its screen; the info window and the smart playlist panel
    // take their screen's height in whole rows; any other window the default frame.
    QRect windowWillUseStandardFrame(QWidget* window, const QRect& defaultFrame);
    // Gives a window whose delegate the controller is its frame tracker, with the
    // zoom button that asks windowWillUseStandardFrame.
    static ZRWindowFrameTracker* addFrameTracker(QWidget* window);
    // After the user's resizing: a player window whose top left every screen comes
    // back to the top of its screen.
    void windowDidEndLiveResize(QWidget* window);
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

    // Tests: answer in place of the playback controls and the key handling.
    struct ZRPlaybackStandIns {
        std::function<bool(QInputEvent* ifActiveOnSameScreenOnly)> showPlaybackControls;
        std::function<bool(QKeyEvent* event, bool isRemoteInterfaceEvent)> handleKeyDown;
    };
    void setPlaybackStandIns(ZRPlaybackStandIns standIns) { m_standIns = std::move(standIns); }
    // A key for the player, the library or the group views, or (the flag) the
    // remote interface; true when it was handled (the event goes no further).
    bool handleKeyDown(QKeyEvent* event, bool isRemoteInterfaceEvent);
    // The remote interface's navigation (its keys and buttons); true when handled.
    // Enter chooses the selected movie (then presents it unless "Remote Does Not
    // Trigger Presentation", and plays) or goes down into a container; Escape goes
    // up or closes the interface.
    bool remoteInterfaceEnter();
    bool remoteInterfaceEscape();
    bool remoteInterfaceSelectParent();
    bool remoteInterfaceSelectChild();
    // The rows of a container: its sorted children that can be played or entered
    // (no missing movies, no online containers); at the top level the visible
    // top-level items but the Downloads and Conversions storages (items that are
    // not the library itself are shown as they are).
    ZRArray remoteInterfaceItemsForParent(const ZRArray& items, const ZRValue& parent);
    void toggleRemoteControlInterface(QObject* sender = nullptr);
    // Fast user switching pauses playback and resumes it on coming back, unless
    // "Do Not Pause On User Switch".
    void userSessionDidBecomeActive();
    void userSessionDidResign();
    // The media-key tap: it exists while a movie is current (or a slideshow step is
    // pending) and the application is active, never with "Ignore Media Keys".
    void setSystemEventTapRegistered(bool registered);
    bool isSystemEventTapRegistered() const { return m_systemEventTap != nullptr; }
    ZRMediaKeyTap* systemEventTap() const { return m_systemEventTap; }
    // Disable requests nest (a progress sheet, opening a movie): the tap is enabled
    // again only when every request has been answered.
    void setSystemEventTapEnabled(bool enabled) { setSystemEventTapEnabledAfterChangingDisabledLevel(enabled, true); }
    void setSystemEventTapEnabledAfterChangingDisabledLevel(bool enabled, bool changeLevel);
    void enableSystemEventTapWithoutChangingDisabledLevel();
    bool isSystemEventTapEnabled() const { return m_systemEventTapEnabled; }
    int systemEventTapDisabledLevel() const { return m_systemEventTapDisabledLevel; }
    void clearSystemEventTap();
    // A media key from the tap; true when it was handled.
    bool handleMediaKeyEvent(ZRMediaKeyTap::ZRMediaKey key, bool isRepeat);
    // The infrared remote: its buttons drive the player, or the remote interface
    // while that shows. It listens while Movra is active, unless "Do Not Listen To
    // Remote Control".
    void createRemoteControl();
    bool hasRemoteControl() const { return m_remoteControl != nullptr; }
    ZRRemoteControl* remoteControl() const { return m_remoteControl; }
    void startListeningToRemoteControl();
    void stopListeningToRemoteControl();
    bool isListeningToRemoteControl() const;
    // A button (ZRRemoteControl's identifiers) went down or up.
    void remoteButton(int identifier, bool pressedDown);
    // One step of a repeating button; the first (no sender) repeats after 0.4 s,
    // the later ones every 0.1 s, until the button is let go.
    void remoteInterfacePlus(QObject* sender);
    void remoteInterfaceMinus(QObject* sender);
    void remoteInterfaceRight(QObject* sender);
    void remoteInterfaceLeft(QObject* sender);
    // The interface over the player window's screen with the current movie's
    // neighbourhood selected (the top level without one).
    void showRemoteInterface();
    // --- Aspect ratio, visible area and rotation ---
    // The lock keeps the player window's shape the picture's ("Variable Aspect
    // Ratio" off).
    bool isAspectRatioLocked() const;
    void toggleAspectRatioLock(QObject* sender = nullptr);
    void updateAspectRatioLockSwitch();
    void positionAspectRatioLockSwitchForWindow(QWidget* window, bool forceUpdate);
    // The player view fills its container; the player cuts the visible area out.
    void updatePlayerViewFrame();
    // The ratio read-out over the player while its window is resized freely (the
    // lock off); it goes 0.1 s after the last step.
    void updateAspectRatioWindow();
    void closeAspectRatioWindow();
    QWidget* aspectRatioWindow() const;
    // "<ratio>:1" with two decimals (trailing zeros removed when trimmed), of
    // height / width for a picture turned sideways; empty for a size too small.
    static QString aspectRatioDescription(const QSizeF& size, bool sideways, bool trim);
    QString currentAspectRatioDescriptionWithFrame(const QRectF& frame, bool trim);
    // Whether the ratio (height / width; negative: the container's shape) differs
    // from the movie's present one by about a pixel row or more.
    bool isNotCustomAspectRatio(double ratio);
    bool canSetCustomAspectRatio() { return isNotCustomAspectRatio(-1.0); }
    // Sets (the given ratio, else the container's shape) or clears "Aspect Ratio";
    // false when nothing could be done.
    bool setCustomAspectRatioEnabled(bool enabled, std::optional<double> ratio);
    void setCustomAspectRatio(QObject* sender);
    void clearCustomAspectRatio(QObject* sender = nullptr);
    void toggleCustomAspectRatio(QObject* sender = nullptr);
    // 21:9, 16:9, 16:10, 11:8 and 4:3; the one of the movie's ratio ticked, else
    // the container's ratio added to the first item's title.
    void addAspectRatioPresetsToMenu(QMenu* menu, bool checkCurrentRatio);
    // The lock switch's menu (the caller owns it): unlock, define, lock or reset,
    // the presets, and clearing a custom ratio of the current movie.
    QMenu* aspectRatioLockMenu();
    // Sets or clears the visible area (an area dragged over the player).
    void cropMovie(QObject* sender = nullptr);
    // Lets the user drag an area over the player; false when cancelled.
    bool selectMovieArea(QRect* area, bool displayAspectRatio, bool useScreenCoordinates);
    void rotate(QObject* sender = nullptr);
    void rotateFromMenuItem(QObject* menuItem);
    void rotateMovieRepresentation(const ZRValue& movie, int angle);
    // Re-lays the player after the current movie's crop, ratio or turn changed.
    void updateForEditedCurrentMovie(ZRDictionary settings, double updatedRatio, bool fit, int containerWidth);
    // --- Presentation ---
    // Enters or leaves presentation; clicks in the player (the sender a movie view
    // or a player container) switch between fit and fill while presenting.
    void togglePresentation(QObject* sender);
    // The same with a shield already shown over the player window's screen.
    void togglePresentationWithShieldWindow(std::unique_ptr<ZRShieldWindow> shield, QObject* sender);
    // Lays the presentation window over the screen and the movie into it.
    void updatePresentationWindowForScreen(QScreen* screen);
    // Dims the other screens while presenting with "Dim Non-Presentation Screens".
    void updatePresentationShieldWindows();
    void setPresentationMode(int mode, QObject* sender);
    void setPresentationModeFromMenuItem(QObject* menuItem);
    void toggleStayInFront(QObject* sender = nullptr);
    // The click count of the press that toggles (counted by the view: Qt reports
    // only double clicks).
    void setPresentationClickCount(int count) { m_presentationClickCount = count; }
    QWidget* presentationWindow() const { return m_presentationWindow; }
    QList<QPointer<ZRShieldWindow>> presentationShieldWindows() const { return m_presentationShieldWindows; }
    // The movie's frame in the area for its width/height ratio: fitted (full
    // height or width, centred) or filling it (the overhang cut evenly).
    static QRect presentationMovieFrame(const QSize& area, double ratio, bool fill);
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
    // Where the keyboard focus is, for the key handling.
    struct ZRKeyContext {
        bool mainWindowIsKey = false;
        bool focusOnLibraryList = false;
        bool focusOnGroupList = false;
        bool focusOnGroupView = false;
    };
    ZRKeyContext keyContext();
    bool scrollGroupViewForKey(int key);
    bool editSelectedNameForEnter(const ZRKeyContext& context);
    bool playSelectionForReturn(const ZRKeyContext& context);
    void enterPresentation();
    void leavePresentation();
    bool waitForSeek(double targetSeconds, const QString& message);

    ZRPlaybackStandIns m_standIns;
    std::weak_ptr<ZRObject> m_lastCountedMovie;
    std::unique_ptr<ZRShieldWindow> m_keptShield;
    qint64 m_lastWindStep = 0;
    int m_fastButtonClickCount = 0;
    bool m_timeDisplayScheduled = false;
    bool m_playerViewsConnected = false;
    void updateSystemEventTapState();
    void removeSystemEventTap();
    void refitOrResizePlayerWindow(bool zoomed);

    QPointer<ZRMediaKeyTap> m_systemEventTap;
    bool m_systemEventTapEnabled = true;
    int m_systemEventTapDisabledLevel = 0;
    void repeatRemoteStep(const QString& name, QObject* sender, void (ZRMainControllerPlayback::*step)(QObject*));

    QPointer<ZRRemoteControl> m_remoteControl;
    // Chosen through the remote interface and to be presented once it loaded.
    ZRValue m_movieToPresentWhenPlayable;
    void presentMovieIfWaitingToBePresented();
    QPointer<QWidget> m_presentationWindow;
    std::unique_ptr<ZRFullScreenMessageWindow> m_aspectRatioWindow;
    QList<QPointer<ZRShieldWindow>> m_presentationShieldWindows;
    bool m_isTogglingPresentation = false;
    bool m_presentationHidesPanels = false;
    int m_presentationClickCount = 0;
    bool m_wasPlayingBeforeFastUserSwitch = false;
};
