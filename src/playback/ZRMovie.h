#pragma once

#include "platform/movie/ZRPlatformMovie.h"

#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>

// The application's movie: the platform movie with the rotation and the natural
// size override that a custom aspect ratio or visible area asks for. Every movie
// representation opens its movie as one of these.
class ZRMovie : public ZRPlatformMovie {
public:
    ZRMovie() = default;

    // Opens a URL (a file or a remote movie): no natural-size override, angle 0.
    // Null when it cannot be opened; the reason goes to the error.
    static std::shared_ptr<ZRMovie> initWithURL(const QUrl& url, QString* error = nullptr);

    // The fraction of a movie's duration at which preview images are taken: the user
    // default "Preview Image Relative Time" clamped to 0...1, 0.05 when not set.
    static double previewImageRelativeTime();

    // The rotation in degrees (0...359).
    int angle() const { return m_angle; }
    // Rotates the visual tracks to the angle; false when nothing changed.
    bool setAngle(int angle);
    bool rotateByAngle(int delta) { return setAngle(m_angle + delta); }

    // A custom aspect ratio (height / width): the natural size becomes
    // (width, ratio x width) when the natural width is above 1.
    void setAspectRatio(float ratio);
    // A custom visible area {x, y, w, h} (fractions): the natural size becomes the
    // natural size times w and h, rounded down; nil removes the override.
    void invalidateNaturalMovieSizeWithCustomVisibleArea(const ZRDictionary& visibleArea);
    std::optional<QSizeF> naturalSizeOverride() const { return m_naturalSizeOverride; }

    // The size the movie is laid out at: the override when set, else the natural size.
    QSizeF rotationAdjustedNaturalMovieSize() const;

    // Only movies with a time scale get a duration.
    bool isLinearMovie() const { return timeScale() > 0; }

private:
    int m_angle = 0;
    std::optional<QSizeF> m_naturalSizeOverride;
};
