// The index image of an original movie representation: frames taken at equal
// intervals, composed into a sheet and kept with the settings that made it.

#include "library/movies/ZRMovieRepresentationOriginal.h"

#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRIndexImageFrames.h"
#include "library/movies/ZRIndexImageLayout.h"
#include "library/movies/ZRIndexImageProgressDelegate.h"
#include "library/movies/ZRIndexImageSettings.h"
#include "library/movies/ZRIndexImageSheet.h"
#include "foundation/images/ZRImageExtensions.h"
#include "platform/ZRLog.h"
#include "playback/ZRMovie.h"

#include <QApplication>

// Builds the index image on demand and caches it with the settings and frames behind it. Matching
// settings return the cached sheet; different settings with the same frame count lay out the
// cached frames again; otherwise new frames are taken from the movie. The old entry is dropped
// before rebuilding and a new one stored only after a sheet is composed, so an early return in
// between leaves nothing cached.
struct ZRMovieRepresentationOriginal::IndexImage {
    ZRDictionary settings; // a copy of the settings that made the sheet
    ZRIndexImageFrames frames;
    QImage image;
};

namespace {
// The settings that decide the sheet: every key but those beginning with "Image".
bool hasSameSettings(const ZRDictionary& made, const ZRDictionary& settings)
{
    for (const QString& key : settings.allKeys()) {
        if (key.startsWith(QLatin1String("Image")))
            continue;
        if (!(made.objectForKey(key) == settings.objectForKey(key)))
            return false;
    }
    // The first loop sees only keys in the new settings, so this one catches a key the sheet was
    // made with that has since been removed.
    for (const QString& key : made.allKeys()) {
        if (!key.startsWith(QLatin1String("Image")) && settings.objectForKey(key).isNil())
            return false;
    }
    return true;
}

int numberOfImages(const ZRDictionary& settings)
{
    // A count of 0 or below becomes 1, which also keeps the count + 1 divisor for the frame times
    // positive.
    return int(std::clamp<qint64>(settings.integerForKey(ZRIndexImageSettings::kNumberOfImages), 1,
        ZRIndexImageSettings::kMaximumNumberOfImages));
}
} // namespace

bool ZRMovieRepresentationOriginal::indexImageHasSettings(const ZRDictionary& settings)
{
    return m_images && m_images->indexImage && !settings.isNil() && hasSameSettings(images().indexImage->settings, settings);
}

QImage ZRMovieRepresentationOriginal::indexImageInstanceOnly(bool instanceOnly, QObject* progressDelegate)
{
    const ZRDictionary settings = ZRIndexImageSettings::indexImageSettings();
    auto* delegate = dynamic_cast<ZRIndexImageProgressDelegate*>(progressDelegate);
    std::optional<ZRIndexImageFrames> reused;
    if (m_images && m_images->indexImage) {
        if (indexImageHasSettings(settings))
            return images().indexImage->image;
        // Only the layout changed: the frames stay.
        if (numberOfImages(images().indexImage->settings) == numberOfImages(settings))
            reused = std::move(images().indexImage->frames);
        // Reusable frames must be moved out before this reset, which lets go of the entry holding
        // them.
        images().indexImage.reset();
    }
    // An instance-only call takes no new frames, but it can still compose a new sheet from reused
    // ones.
    if (!reused && instanceOnly)
        return {};
    const int count = numberOfImages(settings);
    if (!reused && delegate && !delegate->continueWithIndex(0, count))
        return {};

    std::shared_ptr<ZRMovie> movie;
    if (!reused) {
        movie = movieForPosterFrame();
        if (!movie || !movie->isLinearMovie() || !movie->hasVideo())
            return {};
    }
    // The movie pointer stays null when frames are reused, so the size then comes from the frames.
    const QSizeF naturalSize = reused ? reused->naturalSize() : movie->rotationAdjustedNaturalMovieSize();
    const ZRIndexImageLayout layout = ZRIndexImageLayout::make(settings, naturalSize);
    if (!layout.isBuildable()) {
        ZRLog(QStringLiteral("cannot make index image <%1>").arg(displayName()));
        QApplication::beep();
        return {};
    }

    ZRIndexImageFrames frames = reused ? std::move(*reused) : ZRIndexImageFrames(naturalSize);
    if (!reused) {
        const ZRMovieTime duration = movie->duration();
        for (int index = 1; index <= count; ++index) {
            if (delegate && !delegate->continueWithIndex(index, count))
                return {};
            // Dividing by count + 1 leaves a gap before the first frame and after the last: a
            // timeValue of 1000 with 4 images gives 200, 400, 600 and 800.
            const qint64 value = duration.timeValue * index / (count + 1);
            const ZRMovieTime time = ZRMovieTime::make(value, duration.timeScale);
            // The frame's time is kept in whole seconds, rounded down: 800 at a timeScale of 300
            // gives 2. A timeScale of 0 gives 0 instead of a division by zero.
            frames.append(frameImageAtTime(time, duration, movie.get()),
                duration.timeScale > 0 ? value / duration.timeScale : 0);
        }
    }

    QImage sheet = ZRIndexImageSheet::compose(layout, settings, frames);
    if (sheet.isNull())
        return {};
    setImageName(sheet, displayNameWithExtension(false));
    images().indexImage = std::make_shared<IndexImage>(IndexImage { settings.copy(), std::move(frames), sheet });
    return sheet;
}
