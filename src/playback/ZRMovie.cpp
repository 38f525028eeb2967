#include "playback/ZRMovie.h"

#include "foundation/movies/ZRMovieEditing.h"
#include "platform/values/ZRUserDefaults.h"

#include <algorithm>
#include <cmath>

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
    const QString key = QStringLiteral("Preview Image Relative Time");
    if (defaults.objectForKey(key).isNil())
        return 0.05;
    return std::clamp(defaults.doubleForKey(key), 0.0, 1.0);
}

bool ZRMovie::setAngle(int angle) { return ZRMovieEditing::setAngle(*this, angle, m_angle, &m_angle); }

void ZRMovie::setAspectRatio(float ratio)
{
    const QSizeF size = naturalSize();
    if (size.width() > 1)
        m_naturalSizeOverride = QSizeF(size.width(), double(ratio) * size.width());
}

void ZRMovie::invalidateNaturalMovieSizeWithCustomVisibleArea(const ZRDictionary& visibleArea)
{
    if (visibleArea.isNil()) {
        m_naturalSizeOverride.reset();
        return;
    }
    const QSizeF size = naturalSize();
    m_naturalSizeOverride = QSizeF(std::floor(size.width() * visibleArea.doubleForKey(QStringLiteral("w"))),
        std::floor(size.height() * visibleArea.doubleForKey(QStringLiteral("h"))));
}

QSizeF ZRMovie::rotationAdjustedNaturalMovieSize() const { return m_naturalSizeOverride.value_or(naturalSize()); }
