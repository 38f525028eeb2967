// The opened movies of movie representations: opening through the movie pool and
// setting the movie up from the settings, giving it back, the saved playback
// position, the rotation angle and the raster signature of still images.

#include "library/movies/ZRMovieRepresentationOriginal.h"

#include "foundation/images/ZRImageAnalysis.h"
#include "foundation/movies/ZRMovieSequencing.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRUtilities.h"
#include "library/movies/ZRMoviePool.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

#include <optional>

using Settings = ZRMovieUserSettings;

namespace {

const QString DrawImagesDirectly = QStringLiteral("Draw Images Directly");
const QString SuppressSubtitles = QStringLiteral("Suppress Subtitles");
const QString ForgetRotation = QStringLiteral("Forget Rotation");
const QString RotatedMovies = QStringLiteral("Rotated Movies");

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The whole seconds of a movie's duration: 0 for a movie that is not linear or
// whose duration is indefinite.
qint64 wholeSecondsOfDuration(const ZRMovie& movie)
{
    const ZRMovieTime duration = movie.duration();
    if (!movie.isLinearMovie() || duration.isIndefinite() || duration.timeScale <= 0)
        return 0;
    return duration.timeValue / duration.timeScale;
}

// "Player Position": a number of whole seconds, as libraries store it. A time in the
// movie framework's text form is read too; anything else (text that is no time, a
// time without a scale) counts as no position.
std::optional<qint64> storedPlayerPosition(const ZRDictionary& settings)
{
    const ZRValue value = settings.objectForKey(Settings::PlayerPosition);
    if (value.isString()) {
        const std::optional<ZRMovieTime> time = ZRMovieTime::fromString(value.toString());
        if (!time || time->isIndefinite() || time->timeScale <= 0)
            return std::nullopt;
        return time->timeValue / time->timeScale;
    }
    if (value.isNumber())
        return value.longLongValue();
    return std::nullopt;
}

QString trackKindName(ZRMovieTrack::Kind kind)
{
    switch (kind) {
    case ZRMovieTrack::Kind::Video:
        return QStringLiteral("video");
    case ZRMovieTrack::Kind::Audio:
        return QStringLiteral("sound");
    case ZRMovieTrack::Kind::Subtitle:
        return QStringLiteral("subtitle");
    case ZRMovieTrack::Kind::ClosedCaption:
        return QStringLiteral("closed caption");
    case ZRMovieTrack::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}

QString trackDescription(const ZRMovieTrack& track, qsizetype index)
{
    return QStringLiteral("<track %1: %2 %3 layer %4>")
        .arg(index + 1)
        .arg(trackKindName(track.kind), track.codecName)
        .arg(track.layer);
}

// The angle reduced into 0...359 (-90 gives 270, 450 gives 90).
int reducedAngle(qint64 angle) { return int(((angle % 360) + 360) % 360); }

} // namespace

// Opening and giving back --------------------------------------------------------------

std::shared_ptr<ZRMovie> ZRMovieRepresentationOriginal::movieInstanceOnly(bool instanceOnly, bool openAsynchronously)
{
    if (openedMovie())
        return m_openState->movie;
    if (isDownloading() || isLemon())
        return nullptr;
    ZRMoviePool& pool = ZRMoviePool::sharedPool();
    if (auto pooled = pool.retainMovieForURL(URL())) {
        openState().movie = std::move(pooled);
        m_openState->pooledURL = URL();
        return m_openState->movie;
    }
    if (instanceOnly)
        return nullptr;

    if (defaults().boolForKey(DrawImagesDirectly) && isConsideredStillImage()) {
        ZRLog(QStringLiteral("movie requested for image %1 in direct drawing mode: %2")
                  .arg(description(), ZRCallStackDescription()));
        QApplication::beep();
    }
    std::shared_ptr<ZRMovie> opened = openMovie(openAsynchronously);
    if (!opened) {
        setLemon(true);
        return nullptr;
    }
    // The field is set first so that the replay of the editing steps finds the movie.
    openState().movie = opened;
    performEditingSteps();
    if (defaults().boolForKey(SuppressSubtitles))
        suppressSubtitleTracks(*opened);
    // The movie needs no delegate: the movie layer asks nothing of one (edits report
    // no progress, and FFmpeg follows neither references nor links), and the
    // player's reports reach the controller through the movie view.
    ZRMovieOpenState& state = openState();
    state.movie = pool.addMovieForURL(opened, URL());
    state.pooledURL = URL();

    ZRDictionary settings = changedSettings();
    // Both are computed again from the opened movie.
    settings.removeObjectForKey(Settings::Duration);
    settings.removeObjectForKey(Settings::Size);
    adjustRotationForMovie(state.movie);
    state.movie->invalidateNaturalMovieSizeWithCustomVisibleArea(settings.dictionaryForKey(Settings::VisibleArea));
    if (settings.objectForKey(Settings::AspectRatio).isNumber())
        state.movie->setAspectRatio(settings.floatForKey(Settings::AspectRatio));
    setIsBeingCrawled(false);
    return state.movie;
}

std::shared_ptr<ZRMovie> ZRMovieRepresentationOriginal::openMovie(bool openAsynchronously)
{
    // Recorded edits are replayed right after opening, on a loaded movie.
    const bool asynchronously = openAsynchronously && editingSteps().isEmpty();
    QString moviePath = path();
    if (moviePath.isEmpty()) {
        // Bounded by the loading time-out like every other open, so that a server
        // that never answers cannot hold up the main thread.
        auto remote = std::make_shared<ZRMovie>();
        return remote->openURL(URL(), asynchronousLoadingTimeout()) ? remote : nullptr;
    }
    if (!QFileInfo::exists(moviePath)) {
        // The file may have moved: its bookmark finds it. Only the URL follows here;
        // the cached path, bookmark and names stay until the next setURL.
        const QString bookmarkPath = ZRPathFromBookmark(bookmark());
        if (!bookmarkPath.isEmpty() && !isEqualToPath(bookmarkPath, moviePath) && QFileInfo::exists(bookmarkPath)) {
            m_URL = QUrl::fromLocalFile(bookmarkPath);
            moviePath = bookmarkPath;
        }
    }
    return ZRMovieSequencing::retainedMovieWithPath<ZRMovie>(moviePath, asynchronously, true);
}

void ZRMovieRepresentationOriginal::suppressSubtitleTracks(ZRMovie& movie)
{
    const QList<ZRMovieTrack> tracks = movie.tracks();
    for (qsizetype index = 0; index < tracks.size(); ++index) {
        const ZRMovieTrack& track = tracks.at(index);
        if (track.layer < 0) {
            movie.setTrackEnabled(index, false);
            ZRLog(QStringLiteral("suppressing sub-zero-layer overlay track: %1").arg(trackDescription(track, index)));
        } else if (track.kind == ZRMovieTrack::Kind::Subtitle || track.kind == ZRMovieTrack::Kind::ClosedCaption) {
            movie.setTrackEnabled(index, false);
            ZRLog(QStringLiteral("suppressing %1 track: %2")
                      .arg(trackKindName(track.kind), trackDescription(track, index)));
        }
    }
}

void ZRMovieRepresentationOriginal::releaseMovie()
{
    if (!openedMovie())
        return;
    // The hold is given back under the URL it was taken for, so that a URL changed
    // in between cannot leave the entry behind.
    ZRMoviePool::sharedPool().releaseMovieForURL(m_openState->pooledURL);
    m_openState->pooledURL = QUrl();
    m_openState->movie.reset();
}

void ZRMovieRepresentationOriginal::updateMoviePoolForPreviousURLString(const QString&)
{
    // The pool knows the URL this movie holds its entry under, so the previous
    // string is not needed to find it, and a second call finds nothing to move.
    if (!openedMovie() || m_openState->pooledURL == URL())
        return;
    ZRMoviePool::sharedPool().moveHolderForURL(m_openState->pooledURL, URL(), m_openState->movie);
    m_openState->pooledURL = URL();
}

void ZRMovieRepresentationPrototype::updateMoviePoolForPreviousURLString(const QString& previousURLString)
{
    if (auto owner = original())
        owner->updateMoviePoolForPreviousURLString(previousURLString);
}

void ZRMovieRepresentationOriginal::clearMovieState()
{
    releaseMovie();
    m_lastMovieSize = QSizeF(0, 0);
}

bool ZRMovieRepresentationPrototype::isMoviePlayable()
{
    const auto opened = movieInstanceOnly(true, true);
    return opened && opened->loadState() >= ZRPlatformMovie::LoadStatePlayable;
}

// The playback position ---------------------------------------------------------------------

void ZRMovieRepresentationOriginal::saveCurrentTime()
{
    if (!openedMovie())
        return;
    const ZRMovieTime current = m_openState->currentTime = m_openState->movie->currentTime();
    ZRDictionary settings = userSettings();
    if (current.timeScale < 1) {
        settings.removeObjectForKey(Settings::PlayerPosition);
        return;
    }
    // Whole seconds (integer division), as libraries store the position.
    settings.setInteger(current.timeValue / current.timeScale, Settings::PlayerPosition);
}

ZRMovieTime ZRMovieRepresentationOriginal::savedCurrentTime()
{
    const ZRMovieTime current = currentTime();
    const ZRMovieTime none { 0, 0, current.flags };
    ZRMovie* movie = openedMovie();
    if (!movie)
        return none;
    // A movie played before since the application started goes on from there.
    if (current.timeValue >= 2)
        return current;
    const std::optional<qint64> position = storedPlayerPosition(userSettings());
    // A negative position (only a damaged library has one) counts as none.
    if (!position || *position < 0)
        return none;
    // "Duration" was removed when the movie opened, so the duration is the opened
    // movie's. Playback that had reached the last second starts again from the start.
    const qint64 limit = wholeSecondsOfDuration(*movie) - 1;
    const qint32 scale = movie->duration().timeScale;
    if (*position >= limit || scale <= 0)
        return none;
    return ZRMovieTime { *position * scale, scale, current.flags };
}

// Rotation -------------------------------------------------------------------------------

int ZRMovieRepresentationPrototype::angleFromMovie(const std::shared_ptr<ZRMovie>& movie)
{
    if (movie)
        return movie->angle();
    const ZRDictionary settings = userSettings();
    if (settings.containsKey(Settings::Angle))
        return settings.integerForKey(Settings::Angle);
    ZRUserDefaults& userDefaults = defaults();
    if (userDefaults.boolForKey(ForgetRotation))
        return 0;
    return userDefaults.dictionaryForKey(RotatedMovies).integerForKey(locationKey());
}

int ZRMovieRepresentationPrototype::angle() { return angleFromMovie(movieInstanceOnly(true, false)); }

void ZRMovieRepresentationPrototype::rotateByAngle(int delta)
{
    int newAngle = 0;
    ZRDictionary settings = userSettings();
    if (const auto opened = movieInstanceOnly(true, false)) {
        opened->rotateByAngle(delta);
        newAngle = opened->angle();
    } else {
        newAngle = reducedAngle(qint64(settings.integerForKey(Settings::Angle)) + delta);
    }
    if (newAngle == 0)
        settings.removeObjectForKey(Settings::Angle);
    else
        settings.setInteger(newAngle, Settings::Angle);
    // A crop or aspect ratio does not survive a rotation.
    settings.removeObjectForKey(Settings::VisibleArea);
    settings.removeObjectForKey(Settings::AspectRatio);
    setRotationUserDefaultAngle(newAngle);
    // The poster shows the picture turned.
    invalidatePosterImageIfNotCustom();
}

void ZRMovieRepresentationPrototype::deleteAngle()
{
    userSettings().removeObjectForKey(Settings::Angle);
    setRotationUserDefaultAngle(0);
}

void ZRMovieRepresentationPrototype::setRotationUserDefaultAngle(int angle)
{
    ZRUserDefaults& userDefaults = defaults();
    if (userDefaults.boolForKey(ForgetRotation))
        return;
    ZRDictionary rotated = userDefaults.dictionaryForKey(RotatedMovies).copy();
    if (angle == 0) {
        if (rotated.isNil())
            return;
        rotated.removeObjectForKey(locationKey());
    } else {
        if (rotated.isNil())
            rotated = ZRDictionary::create();
        rotated.setInteger(angle, locationKey());
    }
    userDefaults.setObject(rotated, RotatedMovies);
}

void ZRMovieRepresentationPrototype::adjustRotationForMovie(const std::shared_ptr<ZRMovie>& movie)
{
    if (!movie || !movie->hasVideo())
        return;
    // A file opened again at a remembered location takes the remembered angle into
    // its own settings.
    const int remembered = angleFromMovie(nullptr);
    if (remembered != 0) {
        userSettings().setInteger(remembered, Settings::Angle);
        movie->setAngle(remembered);
    } else {
        userSettings().removeObjectForKey(Settings::Angle);
    }
}

// Still images -------------------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::stillImageRasterSignature()
{
    if (!isConsideredStillImage())
        return QString();
    ZRDictionary settings = userSettings();
    const ZRValue stored = settings.objectForKey(Settings::Signature);
    if (stored.isString())
        return stored.toString().isNull() ? QStringLiteral("") : stored.toString();
    QImageReader reader(path());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.deviceIndependentSize().width() <= 0.1)
        return QString(); // a later request tries again
    QString signature = ZRImageAnalysis::grayScaleRasterString(image);
    // An all-black picture has no digits; the empty signature is kept all the same.
    if (signature.isNull())
        signature = QStringLiteral("");
    settings.setObject(signature, Settings::Signature);
    return signature;
}
