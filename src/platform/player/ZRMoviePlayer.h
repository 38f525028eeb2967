#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <atomic>

struct mpv_handle;

// One libmpv core: what a playing movie view (the player, a hover preview) plays.
// It is given an edit list in mpv's EDL form and the quarter turns to show it with,
// loads it paused, and reports what the views and the controller wait for: the
// file loaded, the end reached, a load error. Times are seconds of the edit list.
//
// The core runs its own threads; its events are drained on the thread that made it
// (the main thread), so every signal arrives there.
class ZRMoviePlayer : public QObject {
    Q_OBJECT
public:
    explicit ZRMoviePlayer(QObject* parent = nullptr);
    ~ZRMoviePlayer() override;
    ZRMoviePlayer(const ZRMoviePlayer&) = delete;
    ZRMoviePlayer& operator=(const ZRMoviePlayer&) = delete;

    // False when libmpv refused to start (then nothing plays).
    bool isValid() const { return m_handle != nullptr; }
    mpv_handle* handle() const { return m_handle; }

    // Loads an edit list, paused, turned clockwise by the quarter turns, starting at
    // the time. A load that is under way is replaced.
    void load(const QString& edl, int quarterTurns, double startSeconds = 0);
    // The same edit list with other turns or after an edit: reloads it at the time
    // shown now and keeps the pause state.
    void reload(const QString& edl, int quarterTurns);
    QString loadedEDL() const { return m_edl; }
    int quarterTurns() const { return m_quarterTurns; }
    // The filter chain that turns the picture (empty for none); shared with the
    // bench, which measures a bare core against the same work.
    static QString rotationFilter(int quarterTurns);
    // The part of the turned picture shown, in fractions with the origin at the top
    // left; a null rectangle shows all of it. The picture is cut to whole pixels
    // as the exporter cuts it, so the player shows what an export keeps.
    void setCrop(const QRectF& crop);
    QRectF crop() const { return m_crop; }
    static QString cropFilter(const QRectF& crop);
    // The filters of the picture: the turn, then the crop.
    static QString videoFilters(int quarterTurns, const QRectF& crop);

    bool isLoaded() const { return m_loaded; }
    bool hasEnded() const { return m_ended; }
    bool hasVideo() const { return m_hasVideo; }
    QString loadError() const { return m_loadError; }

    void play();
    void pause();
    bool isPaused() const { return m_paused; }
    // Playing: not paused, loaded, and not held at the end.
    bool isPlaying() const { return !m_paused && m_loaded && !m_ended; }

    // The time shown: the target of a seek that is under way, else mpv's time-pos.
    // Paused after a seek, it stays the seek's target until the player moves again
    // (the core reports the time of the frame it shows, up to a frame off).
    double timePosition() const { return m_seeking ? m_seekTarget : m_timePosition; }
    // Seeks exactly (to the frame at the time); seekFinished follows.
    void seek(double seconds);
    bool isSeeking() const { return m_seeking; }
    // Shows the next (or the previous) frame and stays paused there.
    void stepFrame(bool forward);
    // How far the demuxer has read ahead, in seconds of the edit list.
    double cacheTime() const { return m_cacheTime; }
    double duration() const { return m_duration; }

    // A renderer made again gives the core its picture back by choosing the
    // picture track again.
    void reselectVideo();

    // 0...1; 0 is silence.
    void setVolume(double volume);
    double volume() const { return m_volume; }

    // Waits (in the event loop) until loaded or failed; for callers that cannot go
    // on without the picture (tests, benchmarks). False on failure or time-out.
    bool waitUntilLoaded(int milliseconds);

signals:
    void fileLoaded();
    // The load failed: mpv's reason (the core stays and can load again).
    void loadFailed(const QString& reason);
    // The end of the edit list was reached while playing (keep-open holds the last
    // picture there).
    void endReached();
    void timeChanged(double seconds);
    void pauseChanged(bool paused);
    void seekFinished();

private:
    // Called from libmpv's threads through a queued call: drains on the next pass.
    Q_INVOKABLE void drainEventsSoon();
    void drainEvents();
    void handlePropertyChange(void* event);
    void setOption(const char* name, const char* value);
    void setProperty(const char* name, const QByteArray& value);
    // Sets the core's pause flag; its reports count again once it has answered.
    void requestPause(bool paused);
    void takePauseReport(bool paused);
    void command(std::initializer_list<QByteArray> arguments, quint64 replyID = 0);
    // Asks whether the latest load shows a picture once the core has loaded its
    // entry, or fails it when the core could not.
    void takeLoadProgress();
    void failLoad(int error);
    // Asks the core to seek to m_seekTarget; the seek is done at the first playback
    // restart after the core started the seek it took from this request (earlier
    // restarts, of a load or of an earlier seek, are not its end).
    void requestSeek();
    void takeSeekReply(int error);
    void takePlaybackRestart();

    mpv_handle* m_handle = nullptr;
    QString m_edl;
    int m_quarterTurns = 0;
    QRectF m_crop;
    bool m_loaded = false;
    bool m_ended = false;
    bool m_paused = true;
    int m_pauseRequestsInFlight = 0;
    bool m_hasVideo = false;
    bool m_seeking = false;
    std::atomic<bool> m_drainQueued = false;
    bool m_seekAfterLoad = false;
    double m_seekTarget = 0;
    double m_timePosition = 0;
    double m_cacheTime = 0;
    double m_duration = 0;
    double m_volume = 1.0;
    QString m_loadError;
    quint64 m_loadSerial = 0;
    // Playlist entries of the core: the latest load's (0 until its command is
    // answered), the one started last, the last one loaded and the last one failed.
    qint64 m_loadEntryID = 0;
    qint64 m_startedEntryID = 0;
    qint64 m_loadedEntryID = 0;
    qint64 m_failedEntryID = 0;
    int m_failedEntryError = 0;
    bool m_videoTrackAsked = false;
    quint64 m_seekSerial = 0;
    // How far the core is with the seek asked for last: asked, answered (the core
    // took the request), started (the core's seek event after its answer: a seek
    // the core was running already when it answered ends with a restart too).
    enum class SeekProgress { Asked, Taken, Started };
    SeekProgress m_seekProgress = SeekProgress::Asked;
    // Paused at a finished seek: the core's time reports do not move the time
    // until the player moves again.
    bool m_holdingSeekTarget = false;
    // Playing was asked for (play) and not taken back (pause, a frame step): the
    // end counts as reached by playing only then, not when a paused movie is
    // loaded or put at its end.
    bool m_playAsked = false;
    // How often the seek asked for was asked again after the core refused it.
    int m_seekRetries = 0;
};
