// Names and metadata of movies: display names with their extension rule, ratings,
// the download date, the play counter, durations, size texts and the application
// that plays a movie. The stored-state forms of these (display and sort names,
// dates, counter, application cache) are members of ZRMovieRepresentationOriginal.

#include "library/movies/ZRMovieRepresentationPrototype.h"

#include "foundation/ZRFileSize.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/movie/ZRMovieDataSize.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

using Settings = ZRMovieUserSettings;

namespace {

// The entry file of an installed application, found by its identifier (a
// desktop-file ID without ".desktop", as a bundle identifier was) or else by its
// name; "" when there is none.
QString installedApplicationPath(const QString& identifier, const QString& name)
{
    std::optional<ZRDesktopEntry> entry;
    if (!identifier.isEmpty())
        entry = ZRDesktopEntry::installedEntryForApplication(identifier + QStringLiteral(".desktop"));
    if (!entry && !name.isEmpty())
        entry = ZRDesktopEntry::installedEntryNamed(name);
    return entry ? entry->path() : QString();
}

// The players of disc images and recordings, looked up once for all movies.
const QString& dvdPlayerPath()
{
    static const QString path
        = installedApplicationPath(QStringLiteral("com.apple.DVDPlayer"), QStringLiteral("DVD Player"));
    return path;
}

const QString& eyeTVPath()
{
    static const QString path = installedApplicationPath(QStringLiteral("com.elgato.eyetv"), QStringLiteral("EyeTV"));
    return path;
}

// The application of one value of "Application Rules": a path as it stands, else
// an installed application by identifier (a value with ".") or by name.
QString applicationForRuleValue(const QString& value)
{
    if (value.contains(QLatin1Char('/')))
        return stringByExpandingTildeInPath(value);
    if (value.contains(QLatin1Char('.'))) {
        const QString path = installedApplicationPath(value, QString());
        if (!path.isEmpty())
            return path;
    }
    return installedApplicationPath(QString(), value);
}

bool hasNonEmptyMatch(const QRegularExpression& pattern, const QString& text)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext())
        if (matches.next().capturedLength() > 0)
            return true;
    return false;
}

} // namespace

// Names ------------------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::displayNameWithExtensionIncludeExtension(
    const QString& name, const QString& extension, bool includeExtension)
{
    if (extension.isEmpty())
        return name;
    if (name.toLower().endsWith(extension.toLower()))
        return includeExtension ? name : stringByDeletingPathExtension(name);
    return includeExtension ? name + QLatin1Char('.') + extension : name;
}

void ZRMovieRepresentationPrototype::setDisplayNameIfNecessary(const QString& name)
{
    if (name.isNull())
        return;
    const QString stored = userSettings().stringForKey(Settings::Name);
    if (stored.isEmpty()) {
        setDisplayName(name);
        return;
    }
    // The user's name stays; only its extension follows the new name.
    const QString extension = pathExtension(name).toLower();
    if (extension == pathExtension(stored).toLower())
        return;
    const QString stem = stringByDeletingPathExtension(stored);
    setDisplayName(extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension);
}

// Rating --------------------------------------------------------------------------------

void ZRMovieRepresentationPrototype::setRatingFloatValue(float rating)
{
    changedSettings().setFloat(rating, Settings::Rating);
}

void ZRMovieRepresentationPrototype::setRating(const ZRValue& rating)
{
    // Whole stars, rounded in single precision: 2.5 gives 3, 2.49 gives 2.
    setRatingFloatValue(std::floor(rating.floatValue() + 0.5f));
}

// Dates and counter --------------------------------------------------------------------

qint64 ZRMovieRepresentationPrototype::iPhotoTimeInterval()
{
    const ZRValue interval = iPhotoItem().objectForKey(QStringLiteral("DateAsTimerInterval"));
    const float seconds = interval.floatValue();
    if (interval.isNil() || !std::isfinite(seconds))
        return std::numeric_limits<qint64>::min();
    return qint64(std::floor(seconds));
}

ZRDate ZRMovieRepresentationPrototype::invalidateDownloadDate(bool renew)
{
    ZRDictionary settings = userSettings();
    const std::optional<ZRDate> stored
        = settings.dateForKey(Settings::DownloadTimestamp, Settings::DownloadTimestampArchivedFallback);
    if (stored && !renew)
        return *stored;
    if (stored)
        noteChange();
    const ZRDate now = ZRDate::now();
    settings.setDate(now, Settings::DownloadTimestamp);
    settings.removeObjectForKey(Settings::DownloadTimestampArchivedFallback);
    return now;
}

ZRDate ZRMovieRepresentationPrototype::downloadDate() { return invalidateDownloadDate(false); }

void ZRMovieRepresentationPrototype::incrementCounter() { incrementCounterOnlyIfNecessary(false); }

// Duration and size ------------------------------------------------------------------------

void ZRMovieRepresentationPrototype::setDuration(double seconds)
{
    changedSettings().setInteger(std::isfinite(seconds) ? qint64(seconds) : 0, Settings::Duration);
}

double ZRMovieRepresentationPrototype::durationInstanceOnly(bool instanceOnly)
{
    if (isDownloading() || isLemon())
        return 0.0;
    ZRDictionary settings = userSettings();
    const ZRValue stored = settings.objectForKey(Settings::Duration);
    if (!stored.isNil())
        return double(stored.longLongValue());
    // The crawler reports the duration of a movie it inspects.
    if (instanceOnly || isBeingCrawled())
        return -1.0;
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(false, false);
    // A movie that cannot be opened now (its volume is away) keeps no duration: a 0
    // stored now would outlive the file's return.
    if (!movie)
        return 0.0;
    qint64 seconds = 0;
    if (movie->isLinearMovie()) {
        const ZRMovieTime duration = movie->duration();
        if (!duration.isIndefinite() && duration.timeScale > 0)
            seconds = duration.timeValue / duration.timeScale;
    }
    settings.setInteger(seconds, Settings::Duration);
    return double(seconds);
}

QString ZRMovieRepresentationPrototype::movieFileSizeDescriptionIncludingEditedSize(bool includeEditedSize)
{
    const qint64 size = movieFileSize().longLongValue();
    if (size < 1)
        return QString();
    const QString text = ZRFileSize::fileSizeDescriptionWithBytesCount(quint64(size));
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    if (!includeEditedSize || editingSteps().isEmpty() || !movie)
        return text;
    const qint64 editedSize = ZRMovieDataSize(*movie);
    if (editedSize < 1)
        return text;
    const QString editedText = ZRFileSize::fileSizeDescriptionWithBytesCount(quint64(editedSize));
    if (editedText == text)
        return text;
    return ZRLocalizedString("%1 (Edited: %2)").arg(text, editedText);
}

// The application -------------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::chosenApplicationPath()
{
    const ZRValue stored = userSettings().objectForKey(Settings::ApplicationPath);
    if (stored.isString()) {
        // A stored empty path is the built-in player and overrides the rules.
        const QString path = stringByExpandingTildeInPath(stored.toString());
        if (path.isEmpty())
            return QStringLiteral("");
        // The path comes from a library file: only an installed application counts
        // (an entry file or a program an installed entry runs). Any other path (one
        // of another system, or a program put there) is passed over like no setting.
        if (ZRDesktopEntry::installedEntryForApplication(path))
            return path;
    }
    const QString extension = fileExtension().toLower();
    if (extension == QLatin1String("dvdmedia"))
        return dvdPlayerPath();
    if (extension == QLatin1String("eyetv"))
        return eyeTVPath();
    const ZRValue rules = ZRUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Application Rules"));
    const QString urlString = URLString();
    if (rules.isDictionary() && !urlString.isEmpty()) {
        // The rules in the record's (key) order; a rule that gives no application is
        // passed over.
        for (const auto& [pattern, value] : rules.toDictionary().entries()) {
            const QRegularExpression expression(
                pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::ExtendedPatternSyntaxOption);
            if (!expression.isValid() || !hasNonEmptyMatch(expression, urlString))
                continue;
            const QString application = applicationForRuleValue(value.toString());
            if (!application.isEmpty())
                return application;
        }
    }
    return QStringLiteral("");
}
