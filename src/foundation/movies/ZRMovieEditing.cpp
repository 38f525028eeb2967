/*
 * Applies edits to an opened movie and replays recorded steps through the same functions. The
 * replay reads each step's action, hands its values to the matching edit and carries the current
 * angle from step to step, because crops and aspect ratios are given for the picture as shown
 * while clips are stored for the unrotated track. Time edits work on the movie's segments, and
 * pastes first resolve a snippet file from a checked ID and name. Edits make the movie editable
 * themselves and answer false when they cannot be done.
 */
#include "foundation/movies/ZRMovieEditing.h"

#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cmath>
#include <limits>

namespace {

// The remainder in C++ takes the sign of the dividend, so negative angles need the extra turn: -90
// stays -90 and becomes 270, while 450 becomes 90.
int normalisedAngle(int angle)
{
    const int reduced = angle % 360;
    return reduced < 0 ? reduced + 360 : reduced;
}

// The region that a visual track shows now: its clip, else its whole picture.
QRect shownRect(const ZRMovieTrack& track) { return track.clipRect.value_or(track.boundsRect()); }

// The name comes from a recorded step and is joined to a folder path, so the pattern leaves no
// place for a slash. "Snippet <UUID> 2.mov" is accepted: number and extension are both optional.
bool isAcceptableSnippetName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^Snippet [0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}( "
                       "[0-9]{1,9})?(\\.[A-Za-z0-9]{1,8})?$"));
    return pattern.match(name).hasMatch();
}

// Text for the log, built from the keys that are present, such as "Set Angle 90". The visible area
// is not part of it.
QString stepDescription(const ZRDictionary& step)
{
    QString text = step.stringForKey(QStringLiteral("Action"));
    for (const QString& key : { QStringLiteral("Angle"), QStringLiteral("Ratio") })
        if (step.containsKey(key))
            text += u' ' + QString::number(step.doubleForKey(key));
    if (step.containsKey(QStringLiteral("Range")))
        text += u' ' + step.stringForKey(QStringLiteral("Range"));
    if (step.containsKey(QStringLiteral("Movie Snippet")))
        text += u' ' + step.stringForKey(QStringLiteral("Movie Snippet"));
    return text;
}

} // namespace

bool ZRMovieEditing::makeEditable(ZRPlatformMovie& movie)
{
    if (!movie.isEditable())
        movie.setEditable(true);
    // The state is read back rather than assumed, so a movie that stays uneditable makes the
    // calling edit fail.
    return movie.isEditable();
}

bool ZRMovieEditing::setAngle(ZRPlatformMovie& movie, int newAngle, int currentAngle, int* resultingAngle)
{
    // The current angle is compared with a normalised value, so it must lie in 0...359 itself.
    // From 90 to -90 the new angle is 270 and the tracks turn by a further 180.
    const int angle = normalisedAngle(newAngle);
    if (angle == currentAngle || !makeEditable(movie))
        return false;
    // The rotation is added in movie coordinates, after what the matrix does already.
    const QTransform rotation = QTransform().rotate(angle - currentAngle);
    for (qsizetype i = 0; i < movie.tracks().size(); ++i)
        if (movie.tracks()[i].isVisual())
            movie.setTrackMatrix(i, movie.tracks()[i].matrix * rotation);
    if (resultingAngle)
        *resultingAngle = angle;
    return true;
}

bool ZRMovieEditing::setVisibleArea(ZRPlatformMovie& movie, const ZRDictionary& area, int currentAngle)
{
    // A missing area is a failure, unlike an area of no size, which is accepted below without
    // changing a clip.
    if (area.isNil() || !makeEditable(movie))
        return false;
    const double x = area.floatForKey(QStringLiteral("x"));
    const double y = area.floatForKey(QStringLiteral("y"));
    const double w = area.floatForKey(QStringLiteral("w"));
    const double h = area.floatForKey(QStringLiteral("h"));
    // An area without width or height would leave nothing to show (and nothing to
    // scale a picture up from); it counts as the whole picture.
    if (!(w > 0) || !(h > 0))
        return true;
    // The area in fractions of the unrotated picture.
    double X = x, Y = y, W = w, H = h;
    // Turns the shown area back into the track's own orientation; width and height swap for
    // quarter turns. For x 0.1, y 0.2, w 0.5, h 0.3 at angle 90, X is 1 - 0.2 - 0.3 = 0.5, Y is
    // 0.1, W is 0.3 and H is 0.5.
    switch (currentAngle) {
    case 0:
        break;
    case 90:
        X = 1 - y - h, Y = x, W = h, H = w;
        break;
    case 180:
        X = 1 - x - w, Y = 1 - y - h;
        break;
    // At 270 the same area gives X 0.2, Y 1 - 0.1 - 0.5 = 0.4, W 0.3 and H 0.5.
    default:
        X = y, Y = 1 - x - w, W = h, H = w;
        break;
    }
    for (qsizetype i = 0; i < movie.tracks().size(); ++i) {
        const ZRMovieTrack& track = movie.tracks()[i];
        if (!track.isVisual())
            continue;
        // Fractions refer to what is left of the track after earlier crops, so two crops to the
        // left half leave a quarter of the width.
        const QRect rect = shownRect(track);
        const int left = rect.x(), bottom = rect.y() + rect.height();
        const int width = rect.width(), height = rect.height();
        // The area counts y from the bottom but the rectangle counts it from the top, so the
        // vertical edges are found by subtracting. For a 640 x 480 track at the origin with X and
        // Y 0.25, W and H 0.5, left is 160, right 480, bottom 360 and top 120. Fractions of a
        // pixel are cut off.
        const int newLeft = left + int(X * width);
        const int newRight = newLeft + int(W * width);
        const int newBottom = bottom - int(Y * height);
        const int newTop = newBottom - int(H * height);
        if (newRight <= newLeft || newBottom <= newTop)
            continue; // less than a pixel: the track keeps what it shows
        movie.setTrackClipRect(i, QRect(newLeft, newTop, newRight - newLeft, newBottom - newTop));
    }
    return true;
}

bool ZRMovieEditing::setAspectRatio(ZRPlatformMovie& movie, float ratio, int currentAngle)
{
    // Written as a negated comparison so that a ratio that is not a number is refused along with
    // zero, negative and tiny ones.
    if (!(ratio > 0.001f) || !makeEditable(movie))
        return false;
    for (qsizetype i = 0; i < movie.tracks().size(); ++i) {
        const ZRMovieTrack& track = movie.tracks()[i];
        if (!track.isVisual())
            continue;
        const QRect rect = shownRect(track);
        if (rect.width() <= 0 || rect.height() <= 0)
            continue;
        const bool sideways = currentAngle == 90 || currentAngle == 270;
        // The scale acts on the shown height, which is the track's width when the picture lies
        // sideways. A 640 x 480 track with ratio 0.5 gets 320 / 480, about 0.667, when upright;
        // with ratio 1 at angle 90 it gets 480 / 640 = 0.75.
        const double factor = sideways ? (rect.height() * double(ratio)) / rect.width()
                                       : (rect.width() * double(ratio)) / rect.height();
        // The framework keeps matrices in 16.16 fixed point.
        const double fixed = factor * 65536.0;
        // Converting a double beyond the integer's range is undefined in C++, so factors from
        // 32768 up are capped first. Smaller ones are cut to steps of 1/65536: 320 / 480 becomes
        // 43690.
        const qint32 value = fixed >= 2147483648.0 ? std::numeric_limits<qint32>::max() : qint32(fixed);
        // Multiplying on the right applies the scale after the track's rotation, so it stretches
        // the picture vertically as seen.
        movie.setTrackMatrix(i, track.matrix * QTransform::fromScale(1, value / 65536.0));
    }
    return true;
}

bool ZRMovieEditing::hasSelection(const ZRPlatformMovie* movie)
{
    return movie && movie->selection().duration.timeValue > 0;
}

bool ZRMovieEditing::trimToTimeRange(ZRPlatformMovie& movie, const ZRMovieTimeRange& range)
{
    if (!makeEditable(movie) || range.duration.timeValue < 1)
        return false;
    const ZRMovieTime duration = movie.duration();
    // Both ends are converted to the movie's own time scale, so that they can be compared with its
    // total and subtracted from it.
    const qint32 scale = duration.timeScale;
    const qint64 total = duration.timeValue;
    const qint64 start = std::max<qint64>(0, range.time.convertedToScale(scale).timeValue);
    // A range that ends past the movie's end keeps the movie up to its end.
    const qint64 end = std::min<qint64>(total, range.end().convertedToScale(scale).timeValue);
    if (start >= end)
        return false; // the range lies outside the movie: nothing would be kept
    // The tail goes first because deleting the head would shift the times behind it. Keeping 1200
    // to 3000 of 6000 units deletes 3000 units from 3000 on, then 1200 from 0, and leaves 1800.
    if (end < total && !movie.deleteSegment({ ZRMovieTime::make(end, scale), ZRMovieTime::make(total - end, scale) }))
        return false;
    if (start > 0 && !movie.deleteSegment({ ZRMovieTime::make(0, scale), ZRMovieTime::make(start, scale) }))
        return false;
    return true;
}

bool ZRMovieEditing::deleteTimeRange(ZRPlatformMovie& movie, const ZRMovieTimeRange& range)
{
    // An empty range is a failure here; the replay therefore handles an empty cut before it gets
    // this far.
    return makeEditable(movie) && range.duration.timeValue >= 1 && movie.deleteSegment(range);
}

bool ZRMovieEditing::pasteMovie(ZRPlatformMovie& movie, const ZRPlatformMovie& pasted, const ZRMovieTime& time)
{
    if (pasted.segments().isEmpty() || !makeEditable(movie))
        return false;
    // The source range is expressed in the pasted movie's time scale, the insertion time in
    // whatever scale the caller gave.
    return movie.insertSegment(pasted, { ZRMovieTime::make(0, pasted.timeScale()), pasted.duration() }, time);
}

bool ZRMovieEditing::pasteMovieFromSnippet(ZRPlatformMovie& movie, const QString& snippetName,
    const QString& snippetsPath, const QString& uniqueLibraryID, const ZRMovieTime& time)
{
    if (snippetName.isEmpty() || snippetsPath.isEmpty() || uniqueLibraryID.isEmpty())
        return false;
    const QString path = snippetPath(snippetsPath, uniqueLibraryID, snippetName);
    // An empty path means that the ID or the name was refused; a folder with a fitting name does
    // not count as a snippet.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    ZRPlatformMovie snippet;
    if (!snippet.openFile(path))
        return false;
    return pasteMovie(movie, snippet, time);
}

bool ZRMovieEditing::isPlainUniqueLibraryID(const QString& uniqueLibraryID)
{
    // The first character may not be a dot, which rules out "." and ".." as well as hidden names.
    // The length is limited to 1 + 254 = 255 characters.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_:-][A-Za-z0-9._:-]{0,254}$"));
    return pattern.match(uniqueLibraryID).hasMatch();
}

QString ZRMovieEditing::snippetFolderPath(const QString& snippetsPath, const QString& uniqueLibraryID)
{
    // An empty base must stop here, since QDir would take it as the current directory.
    if (snippetsPath.isEmpty() || !isPlainUniqueLibraryID(uniqueLibraryID))
        return {};
    return QDir(snippetsPath).filePath(uniqueLibraryID);
}

QString ZRMovieEditing::snippetPath(
    const QString& snippetsPath, const QString& uniqueLibraryID, const QString& snippetName)
{
    const QString folder = snippetFolderPath(snippetsPath, uniqueLibraryID);
    if (folder.isEmpty() || !isAcceptableSnippetName(snippetName))
        return {};
    return QDir(folder).filePath(snippetName);
}

QString ZRMovieEditing::writeMovieSnippet(
    ZRPlatformMovie& movie, const QString& snippetsPath, const QString& uniqueLibraryID, QString* error)
{
    const QString folder = snippetFolderPath(snippetsPath, uniqueLibraryID);
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("no snippet folder for movie %1").arg(uniqueLibraryID);
        return {};
    }
    if (!checkFolderPathAndCreateIfNecessary(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the snippet folder <%1>").arg(folder);
        return {};
    }
    const QString path = availablePath(
        QDir(folder).filePath(QStringLiteral("Snippet ") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    // The name is taken from the final path because making it unique may have changed it; this is
    // the name a paste step has to record.
    const QString name = lastPathComponent(path);
    // Only a name the replay accepts is worth writing.
    if (snippetPath(snippetsPath, uniqueLibraryID, name).isEmpty() || !ZRMovieConversion::saveToPath(movie, path)) {
        if (error)
            *error = QStringLiteral("cannot write the snippet <%1>").arg(path);
        return {};
    }
    return name;
}

bool ZRMovieEditing::removeMovieSnippets(const QString& snippetsPath, const QString& uniqueLibraryID)
{
    const QString folder = snippetFolderPath(snippetsPath, uniqueLibraryID);
    // An ID that is not plain has no snippet folder, so there is nothing to remove, and the empty
    // path must not reach the removal.
    if (folder.isEmpty() || !fileExistsAtPath(folder))
        return true;
    return removeItemAtPath(folder);
}

bool ZRMovieEditing::performEditingSteps(
    ZRPlatformMovie& movie, const ZRArray& steps, const QString& snippetsPath, const QString& uniqueLibraryID)
{
    bool allDone = true;
    // Changed only by a rotation that succeeded, so after a failed one the later crops and ratios
    // still use the angle the movie really has.
    int currentAngle = 0;
    for (qsizetype index = 0; index < steps.count(); ++index) {
        const ZRDictionary step = steps.objectAtIndex(index).toDictionary();
        const QString action = step.stringForKey(QStringLiteral("Action"));
        bool done = true;
        if (action == QLatin1String("Set Angle")) {
            if (!step.containsKey(QStringLiteral("Angle")))
                continue;
            // Compared before the call because setAngle answers false for equal angles: 450 after
            // 90 is passed over without a failure.
            const int angle = step.integerForKey(QStringLiteral("Angle"));
            // Turning to the angle the movie has already is nothing to do, not a failure.
            if (normalisedAngle(angle) != currentAngle)
                done = setAngle(movie, angle, currentAngle, &currentAngle);
        } else if (action == QLatin1String("Set Visible Area")) {
            if (!step.containsKey(QStringLiteral("Area")))
                continue;
            done = setVisibleArea(movie, step.dictionaryForKey(QStringLiteral("Area")), currentAngle);
        } else if (action == QLatin1String("Set Aspect Ratio")) {
            if (!step.containsKey(QStringLiteral("Ratio")))
                continue;
            done = setAspectRatio(movie, step.floatForKey(QStringLiteral("Ratio")), currentAngle);
        } else if (action == QLatin1String("Trim") || action == QLatin1String("Delete")
            || action == QLatin1String("Cut") || action == QLatin1String("Paste")) {
            // A missing range is the empty range at time 0; an unreadable one fails the step.
            std::optional<ZRMovieTimeRange> range = ZRMovieTimeRange {};
            // Without a range the actions differ: "Paste" inserts at time 0 and "Cut" counts as
            // done, but "Trim" and "Delete" fail, as both need a duration of at least 1.
            if (step.containsKey(QStringLiteral("Range")))
                range = ZRMovieTimeRange::fromString(step.stringForKey(QStringLiteral("Range")));
            if (!range)
                done = false;
            else if (action == QLatin1String("Cut") && range->duration.timeValue == 0)
                done = true; // the cut of an empty selection removed nothing
            else if (action == QLatin1String("Trim"))
                done = trimToTimeRange(movie, *range);
            else if (action == QLatin1String("Paste"))
                done = pasteMovieFromSnippet(movie, step.stringForKey(QStringLiteral("Movie Snippet")), snippetsPath,
                    uniqueLibraryID, range->time);
            else
                done = deleteTimeRange(movie, *range);
        } else {
            continue; // an action of a later version, or none
        }
        if (!done) {
            allDone = false;
            ZRLog(QStringLiteral("cannot perform editing step <%1> (step %2 of movie %3)")
                      .arg(stepDescription(step))
                      .arg(index + 1)
                      .arg(uniqueLibraryID));
        }
    }
    return allDone;
}
