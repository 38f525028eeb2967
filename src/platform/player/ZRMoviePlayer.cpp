#include "platform/player/ZRMoviePlayer.h"

#include "platform/ZRLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <mpv/client.h>

#include <utility>

namespace {
enum PropertyID : quint64 { TimePos = 1, Pause, EofReached, CacheTime, Duration };
// Replies to the question for the picture track carry the load's serial above this.
constexpr quint64 kVideoTrackReply = 1000;
// Replies to our own settings of the pause flag, and to the question for it.
constexpr quint64 kPauseRequestReply = 500;
constexpr quint64 kPauseQueryReply = 501;
// Replies to seek requests carry the seek's serial above this.
constexpr quint64 kSeekReply = quint64(1) << 40;
constexpr int kMaximumSeekRetries = 50;
// Replies to load commands carry the load's serial above this.
constexpr quint64 kLoadReply = quint64(1) << 41;

// The playlist entry a load command made, from its reply; 0 when it names none.
qint64 playlistEntryOfReply(const mpv_event* event)
{
    const auto* reply = static_cast<const mpv_event_command*>(event->data);
    if (!reply || reply->result.format != MPV_FORMAT_NODE_MAP)
        return 0;
    const mpv_node_list* map = reply->result.u.list;
    for (int n = 0; n < map->num; ++n) {
        if (qstrcmp(map->keys[n], "playlist_entry_id") == 0 && map->values[n].format == MPV_FORMAT_INT64)
            return map->values[n].u.int64;
    }
    return 0;
}

void wakeUp(void* context)
{
    auto* player = static_cast<ZRMoviePlayer*>(context);
    QMetaObject::invokeMethod(player, "drainEventsSoon", Qt::QueuedConnection);
}
} // namespace

ZRMoviePlayer::ZRMoviePlayer(QObject* parent)
    : QObject(parent)
{
    m_handle = mpv_create();
    if (!m_handle) {
        ZRLog(QStringLiteral("cannot start the player: libmpv refused a new core"));
        return;
    }
    // Nothing of the user's mpv set-up applies, nothing is loaded from the net or
    // from scripts, and the display's sleep is the controller's business.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>> {
             { "config", "no" }, { "load-scripts", "no" }, { "ytdl", "no" }, { "osc", "no" },
             { "input-default-bindings", "no" }, { "input-vo-keyboard", "no" }, { "stop-screensaver", "no" },
             { "terminal", "no" }, { "vo", "libmpv" }, { "keep-open", "yes" }, { "hr-seek", "yes" },
             { "audio-fallback-to-null", "yes" }, { "pause", "yes" }, { "idle", "yes" }, { "keepaspect", "no" },
             // The picture is turned by a filter: the software renderer of this
             // libmpv aborts on turned pictures, from a file's metadata too.
             { "video-rotate", "no" }, { "sub-auto", "no" }, { "audio-file-auto", "no" },
             { "cover-art-auto", "no" }, { "image-display-duration", "inf" } })
        setOption(name, value);
    if (mpv_initialize(m_handle) < 0) {
        ZRLog(QStringLiteral("cannot start the player: libmpv did not initialise"));
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }
    mpv_observe_property(m_handle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(m_handle, CacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv_set_wakeup_callback(m_handle, wakeUp, this);
}

ZRMoviePlayer::~ZRMoviePlayer()
{
    if (!m_handle)
        return;
    // No wake-up may reach this object once it is gone; the call waits for one that
    // is running.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

void ZRMoviePlayer::setOption(const char* name, const char* value)
{
    if (mpv_set_option_string(m_handle, name, value) < 0)
        ZRLog(QStringLiteral("player option %1=%2 refused").arg(QLatin1String(name), QLatin1String(value)));
}

// Properties are set without waiting: a core whose picture waits for the renderer
// on this thread would never answer a call that waits.
void ZRMoviePlayer::setProperty(const char* name, const QByteArray& value)
{
    const char* text = value.constData();
    mpv_set_property_async(m_handle, 0, name, MPV_FORMAT_STRING, &text);
}

// The core may still report the pause state from before a request it has not
// taken yet (under load, a "playing" report can follow a pause asked for here):
// such reports are ignored until the core has answered every request, and then
// its state is asked for once.
void ZRMoviePlayer::requestPause(bool paused)
{
    int flag = paused ? 1 : 0;
    if (mpv_set_property_async(m_handle, kPauseRequestReply, "pause", MPV_FORMAT_FLAG, &flag) >= 0)
        ++m_pauseRequestsInFlight;
}

void ZRMoviePlayer::takePauseReport(bool paused)
{
    if (m_pauseRequestsInFlight > 0 || paused == m_paused)
        return;
    m_paused = paused;
    if (!paused)
        m_holdingSeekTarget = false;
    emit pauseChanged(paused);
}

void ZRMoviePlayer::reselectVideo()
{
    if (!m_handle || !m_loaded)
        return;
    setProperty("vid", "no");
    setProperty("vid", "auto");
}

void ZRMoviePlayer::command(std::initializer_list<QByteArray> arguments, quint64 replyID)
{
    std::vector<const char*> list;
    for (const QByteArray& argument : arguments)
        list.push_back(argument.constData());
    list.push_back(nullptr);
    mpv_command_async(m_handle, replyID, list.data());
}

void ZRMoviePlayer::requestSeek()
{
    m_seekProgress = SeekProgress::Asked;
    command({ "seek", QByteArray::number(m_seekTarget, 'f', 6), "absolute+exact" }, kSeekReply + ++m_seekSerial);
}

QString ZRMoviePlayer::rotationFilter(int quarterTurns)
{
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1:
        return QStringLiteral("lavfi=[transpose=clock]");
    case 2:
        return QStringLiteral("lavfi=[hflip],lavfi=[vflip]");
    case 3:
        return QStringLiteral("lavfi=[transpose=cclock]");
    default:
        return {};
    }
}

QString ZRMoviePlayer::cropFilter(const QRectF& crop)
{
    if (crop.isNull())
        return {};
    // Left and width from the left edge, the bottom from the bottom edge and the
    // height up from it, each cut to whole pixels.
    const QString number = QStringLiteral("%1");
    auto f = [&](double value) { return number.arg(value, 0, 'f', 6); };
    const double bottom = 1.0 - crop.bottom();
    return QStringLiteral("lavfi=[crop=w=trunc(iw*%1):h=trunc(ih*%2):x=trunc(iw*%3):y=ih-trunc(ih*%4)-trunc(ih*%2)]")
        .arg(f(crop.width()), f(crop.height()), f(crop.x()), f(bottom));
}

QString ZRMoviePlayer::videoFilters(int quarterTurns, const QRectF& crop)
{
    QStringList filters;
    for (const QString& filter : { rotationFilter(quarterTurns), cropFilter(crop) }) {
        if (!filter.isEmpty())
            filters.append(filter);
    }
    return filters.join(QLatin1Char(','));
}

void ZRMoviePlayer::setCrop(const QRectF& crop)
{
    if (crop == m_crop)
        return;
    m_crop = crop;
    if (m_handle)
        setProperty("vf", videoFilters(m_quarterTurns, m_crop).toUtf8());
}

void ZRMoviePlayer::load(const QString& edl, int quarterTurns, double startSeconds)
{
    if (!m_handle)
        return;
    m_edl = edl;
    m_quarterTurns = quarterTurns;
    m_loaded = false;
    m_ended = false;
    m_hasVideo = false;
    m_loadError.clear();
    m_timePosition = startSeconds;
    m_seeking = false;
    m_seekAfterLoad = false;
    m_holdingSeekTarget = false;
    m_duration = 0;
    m_cacheTime = 0;
    ++m_loadSerial;
    m_loadEntryID = 0;
    m_videoTrackAsked = false;
    setProperty("vf", videoFilters(quarterTurns, m_crop).toUtf8());
    setProperty("start", QByteArray::number(std::max(0.0, startSeconds), 'f', 6));
    requestPause(m_paused);
    // No movie: the core stops (loading an empty name would end in an error that
    // arrives after the next load and is taken for its failure).
    if (edl.isEmpty())
        command({ "stop" });
    else
        command({ "loadfile", edl.toUtf8(), "replace" }, kLoadReply + m_loadSerial);
}

// The core's reports of loading name the playlist entry they are about; only the
// entry of the latest load counts (an earlier load still under way when this one
// was asked for reports too, and its file or its error is not this load's).
void ZRMoviePlayer::takeLoadProgress()
{
    if (m_loadEntryID == 0 || m_loaded || m_videoTrackAsked || !m_loadError.isEmpty())
        return;
    if (m_failedEntryID == m_loadEntryID) {
        failLoad(m_failedEntryError);
    } else if (m_loadedEntryID == m_loadEntryID) {
        // Loaded once the core says whether it shows a picture (asked without
        // waiting, see setProperty).
        m_videoTrackAsked = true;
        mpv_get_property_async(m_handle, kVideoTrackReply + m_loadSerial, "vid", MPV_FORMAT_STRING);
    }
}

void ZRMoviePlayer::failLoad(int error)
{
    m_loaded = false;
    m_seeking = false;
    m_seekAfterLoad = false;
    m_loadError = QString::fromUtf8(mpv_error_string(error));
    emit loadFailed(m_loadError);
}

void ZRMoviePlayer::reload(const QString& edl, int quarterTurns) { load(edl, quarterTurns, timePosition()); }

void ZRMoviePlayer::play()
{
    if (!m_handle)
        return;
    requestPause(false);
    m_playAsked = true;
    m_holdingSeekTarget = false;
    if (m_paused) {
        m_paused = false;
        emit pauseChanged(false);
    }
}

void ZRMoviePlayer::pause()
{
    if (!m_handle)
        return;
    requestPause(true);
    m_playAsked = false;
    if (!m_paused) {
        m_paused = true;
        emit pauseChanged(true);
    }
}

void ZRMoviePlayer::seek(double seconds)
{
    if (!m_handle)
        return;
    m_seekTarget = std::max(0.0, seconds);
    m_seeking = true;
    m_holdingSeekTarget = false;
    m_seekRetries = 0;
    if (!m_loaded) {
        m_seekAfterLoad = true;
        return;
    }
    requestSeek();
}

void ZRMoviePlayer::stepFrame(bool forward)
{
    if (!m_handle || !m_loaded)
        return;
    command({ forward ? "frame-step" : "frame-back-step" });
    m_playAsked = false;
    m_holdingSeekTarget = false;
    if (!m_paused) {
        m_paused = true;
        emit pauseChanged(true);
    }
}

void ZRMoviePlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (!m_handle)
        return;
    setProperty("volume", QByteArray::number(m_volume * 100.0, 'f', 3));
}

bool ZRMoviePlayer::waitUntilLoaded(int milliseconds)
{
    if (!m_handle)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!m_loaded && m_loadError.isEmpty() && timer.elapsed() < milliseconds) {
        drainEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return m_loaded;
}

void ZRMoviePlayer::drainEventsSoon()
{
    if (m_drainQueued.exchange(true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_drainQueued = false;
        drainEvents();
    });
}

void ZRMoviePlayer::drainEvents()
{
    if (!m_handle)
        return;
    for (;;) {
        mpv_event* event = mpv_wait_event(m_handle, 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            return;
        case MPV_EVENT_SHUTDOWN:
            return;
        case MPV_EVENT_START_FILE:
            m_startedEntryID = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_FILE_LOADED:
            // The file of the entry that started last.
            m_loadedEntryID = m_startedEntryID;
            takeLoadProgress();
            break;
        case MPV_EVENT_SET_PROPERTY_REPLY:
            if (event->reply_userdata == kPauseRequestReply && m_pauseRequestsInFlight > 0
                && --m_pauseRequestsInFlight == 0)
                mpv_get_property_async(m_handle, kPauseQueryReply, "pause", MPV_FORMAT_FLAG);
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY: {
            if (event->reply_userdata == kPauseQueryReply) {
                const auto* property = static_cast<mpv_event_property*>(event->data);
                if (event->error >= 0 && property->format == MPV_FORMAT_FLAG && property->data)
                    takePauseReport(*static_cast<int*>(property->data) != 0);
                break;
            }
            if (event->reply_userdata != kVideoTrackReply + m_loadSerial)
                break; // an earlier load's
            const auto* property = static_cast<mpv_event_property*>(event->data);
            const char* vid = property->format == MPV_FORMAT_STRING && property->data
                ? *static_cast<char**>(property->data)
                : nullptr;
            m_hasVideo = vid && qstrcmp(vid, "no") != 0;
            m_loaded = true;
            if (m_seekAfterLoad) {
                m_seekAfterLoad = false;
                requestSeek();
            }
            emit fileLoaded();
            break;
        }
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                m_failedEntryID = end->playlist_entry_id;
                m_failedEntryError = end->error;
                takeLoadProgress();
            }
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            if (event->reply_userdata == kLoadReply + m_loadSerial) {
                if (event->error < 0) {
                    failLoad(event->error);
                } else {
                    m_loadEntryID = playlistEntryOfReply(event);
                    takeLoadProgress();
                }
                break;
            }
            if (event->reply_userdata == kSeekReply + m_seekSerial && m_seeking)
                takeSeekReply(event->error);
            break; // else no seek's, or an earlier seek's
        case MPV_EVENT_SEEK:
            if (m_seeking && m_seekProgress == SeekProgress::Taken)
                m_seekProgress = SeekProgress::Started;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            takePlaybackRestart();
            break;
        case MPV_EVENT_PROPERTY_CHANGE:
            handlePropertyChange(event);
            break;
        default:
            break;
        }
    }
}

void ZRMoviePlayer::takeSeekReply(int error)
{
    if (m_seekProgress != SeekProgress::Asked)
        return;
    if (error >= 0) {
        m_seekProgress = SeekProgress::Taken;
        return;
    }
    // Refused while the core is still starting the file's playback (seen under
    // load): asked again a moment later while it is loaded, for half a second at
    // most; a file the core will not seek in is not asked forever. The seek's
    // waiter gives up after its own time-out.
    if (++m_seekRetries > kMaximumSeekRetries) {
        ZRLog(QStringLiteral("the player refused a seek to %1 s").arg(m_seekTarget));
        return;
    }
    const quint64 serial = m_seekSerial;
    QTimer::singleShot(10, this, [this, serial] {
        if (m_seeking && serial == m_seekSerial && m_loaded)
            requestSeek();
    });
}

void ZRMoviePlayer::takePlaybackRestart()
{
    if (!m_seeking || m_seekAfterLoad || m_seekProgress != SeekProgress::Started)
        return;
    m_seeking = false;
    m_timePosition = m_seekTarget;
    m_holdingSeekTarget = m_paused;
    emit seekFinished();
}

void ZRMoviePlayer::handlePropertyChange(void* changeEvent)
{
    const auto* event = static_cast<mpv_event*>(changeEvent);
    const auto* property = static_cast<mpv_event_property*>(event->data);
    const bool present = property->format != MPV_FORMAT_NONE && property->data;
    const double number = present && property->format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(property->data) : 0;
    const bool flag = present && property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data) != 0;
    // A change carries the id the property was observed with.
    switch (event->reply_userdata) {
    case TimePos:
        // Until the load is done the reports are of the movie loaded before; the
        // time shown is the one the load starts at.
        if (present && m_loaded && !m_holdingSeekTarget) {
            m_timePosition = number;
            if (!m_seeking)
                emit timeChanged(number);
        }
        break;
    case Pause:
        if (present)
            takePauseReport(flag);
        break;
    case EofReached:
        // The end counts when the flag turns on; a seek back turns it off again.
        if (flag && !m_ended && m_loaded) {
            m_ended = true;
            // Once: a paused movie put back and at its end again has not played there.
            if (std::exchange(m_playAsked, false))
                emit endReached();
        } else if (!flag) {
            m_ended = false;
        }
        break;
    case CacheTime:
        m_cacheTime = number;
        break;
    case Duration:
        m_duration = number;
        break;
    default:
        break;
    }
}
