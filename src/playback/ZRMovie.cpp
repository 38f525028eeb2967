/*
 * Ties a movie to the player that shows it. Volume, crop and time are kept in the movie and passed
 * on to the player if there is one, so they can be set before a player is attached and survive its
 * removal. Times convert between the player's seconds and the movie's time scale. Edits and
 * rotation reach the player through a reload, while size overrides change only the size reported
 * to callers.
 */
#include "playback/ZRMovie.h"

#include "foundation/movies/ZRMovieEditing.h"
#include "platform/movie/ZRMovieSource.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/values/ZRUserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kPreviewImageRelativeTime = QStringLiteral("Preview Image Relative Time");
}

ZRMovie::~ZRMovie() = default;

std::shared_ptr<ZRMovie> ZRMovie::initWithURL(const QUrl& url, QString* error)
{
    auto movie = std::make_shared<ZRMovie>();
    if (!movie->openURL(url, 0, error))
        return nullptr;
    return movie;
}

double ZRMovie::previewImageRelativeTime()
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Testing for nil keeps a stored 0, the very first frame, distinct from no setting. The setter
    // stores its value unclamped, so the range is enforced here.
    if (defaults.objectForKey(kPreviewImageRelativeTime).isNil())
        return 0.05;
    return std::clamp(defaults.doubleForKey(kPreviewImageRelativeTime), 0.0, 1.0);
}

void ZRMovie::setPreviewImageRelativeTime(double fraction)
{
    ZRUserDefaults::standardUserDefaults().setFloat(float(fraction), kPreviewImageRelativeTime);
}

bool ZRMovie::setAngle(int angle)
{
    const bool changed = ZRMovieEditing::setAngle(*this, angle, m_angle, &m_angle);
    if (changed)
        reloadPlayerIfEdited();
    return changed;
}

void ZRMovie::setAspectRatio(float ratio)
{
    // Takes the width from any override already in force, so a ratio applies on top of a custom
    // visible area. A width of 640 and a ratio of 0.75 give 640 x 480.
    const double width = naturalMovieSize().width();
    if (width > 1.0)
        m_naturalSizeOverride = QSizeF(width, double(ratio) * width);
}

QRectF ZRMovie::visibleAreaRect(const ZRDictionary& visibleArea)
{
    if (visibleArea.isNil())
        return {};
    const double x = visibleArea.doubleForKey(QStringLiteral("x"));
    const double y = visibleArea.doubleForKey(QStringLiteral("y"));
    const double w = visibleArea.doubleForKey(QStringLiteral("w"));
    const double h = visibleArea.doubleForKey(QStringLiteral("h"));
    // Written as a negated test so that NaN is rejected too.
    if (!(w > 0 && w <= 1 && h > 0 && h <= 1))
        return {};
    // Flips the vertical origin: y 0.1 and h 0.5 from the bottom put the top edge at 0.4.
    return QRectF(x, 1.0 - y - h, w, h);
}

void ZRMovie::invalidateNaturalMovieSizeWithCustomVisibleArea(const ZRDictionary& visibleArea)
{
    m_visibleArea = visibleAreaRect(visibleArea);
    if (m_player)
        m_player->setCrop(m_visibleArea);
    const QSizeF size = naturalSize();
    // Without a usable area any earlier override goes too, including one from setAspectRatio.
    if (m_visibleArea.isNull() || size.isEmpty()) {
        m_naturalSizeOverride = QSizeF();
        return;
    }
    m_naturalSizeOverride
        = QSizeF(std::floor(size.width() * m_visibleArea.width()), std::floor(size.height() * m_visibleArea.height()));
}

QSizeF ZRMovie::naturalMovieSize() const
{
    // A default QSizeF is -1 x -1, so an unset override fails this test.
    if (m_naturalSizeOverride.height() > 1.0)
        return m_naturalSizeOverride;
    const QSizeF size = naturalSize();
    return size.isValid() ? size : QSizeF(0, 0);
}

void ZRMovie::setPlayer(ZRMoviePlayer* player)
{
    if (player == m_player)
        return;
    // The time stays with the movie when its player goes.
    if (m_player)
        ZRPlatformMovie::setCurrentTime(currentTime());
    m_player = player;
    // A new player knows nothing of values set earlier, so they are handed over here.
    if (m_player) {
        m_player->setVolume(m_volume);
        m_player->setCrop(m_visibleArea);
    }
}

ZRMovieTime ZRMovie::currentTime() const
{
    const ZRMovieTime stored = ZRPlatformMovie::currentTime();
    if (!m_player || timeScale() <= 0)
        return stored;
    // For example, 2.5 seconds at scale 600 is 1500. The result is kept within the movie's
    // duration.
    const qint64 value = std::llround(m_player->timePosition() * timeScale());
    return ZRMovieTime { std::clamp<qint64>(value, 0, duration().timeValue), timeScale(), stored.flags };
}

void ZRMovie::setCurrentTime(const ZRMovieTime& time)
{
    // Stored even with a player, because currentTime() takes its flags from the stored time.
    ZRPlatformMovie::setCurrentTime(time);
    if (m_player && time.timeScale > 0)
        m_player->seek(double(time.timeValue) / time.timeScale);
}

bool ZRMovie::isPlaying() const { return m_player && m_player->isPlaying(); }

qint64 ZRMovie::maximumLoadedTimeValue() const
{
    if (!m_player || timeScale() <= 0)
        return 0;
    return std::llround(m_player->cacheTime() * timeScale());
}

int ZRMovie::playerQuarterTurns() const
{
    // The first segment whose source has a rotation decides for the whole movie. A file turn of 90
    // plus an angle of 180 gives 3; a sum of 350 rounds to 4 and wraps to 0.
    int fileRotation = 0;
    for (const ZRMovieSegment& segment : segments()) {
        if (segment.source && !segment.source->isStillImage() && segment.source->containerRotation() != 0) {
            fileRotation = segment.source->containerRotation();
            break;
        }
    }
    // Only quarter turns can be shown by the player's filters; other angles are
    // shown at the nearest one.
    return int(std::lround((fileRotation + m_angle) / 90.0)) % 4;
}

void ZRMovie::reloadPlayerIfEdited()
{
    if (!m_player)
        return;
    const QString edl = mpvEDLString();
    const int turns = playerQuarterTurns();
    // Reloads only on a real difference, so an edit that changes neither list nor turn leaves
    // playback undisturbed.
    if (edl != m_player->loadedEDL() || turns != m_player->quarterTurns())
        m_player->reload(edl, turns);
}

void ZRMovie::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_player)
        m_player->setVolume(m_volume);
}

void ZRMovie::stepForward()
{
    if (m_player)
        m_player->stepFrame(true);
}

void ZRMovie::stepBackward()
{
    if (m_player)
        m_player->stepFrame(false);
}
