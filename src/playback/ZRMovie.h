#pragma once

#include "platform/movie/ZRPlatformMovie.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUrl>

#include <memory>

#include "platform/player/ZRMoviePlayer.h"

// The application's movie: the platform movie with the rotation and the natural
// size override that a custom aspect ratio or visible area asks for. Every movie
// representation opens its movie as one of these.
//
// While a movie view plays it, the movie is the clock of that view's player: its
// current time is the player's time, and a time set on it seeks the player to
// exactly that frame.
class ZRMovie : public ZRPlatformMovie {
public:
    ZRMovie() = default;
    ~ZRMovie() override;

    // Opens a URL (a file or a remote movie): no natural-size override, angle 0.
    // Null when it cannot be opened; the reason goes to the error.
    static std::shared_ptr<ZRMovie> initWithURL(const QUrl& url, QString* error = nullptr);

    // The fraction of a movie's duration at which preview images are taken: the user
    // default "Preview Image Relative Time" clamped to 0...1, 0.05 when not set.
    static double previewImageRelativeTime();
    static void setPreviewImageRelativeTime(double fraction);

    // The rotation in degrees (0...359).
    int angle() const { return m_angle; }
    // Rotates the visual tracks to the angle; false when nothing changed. A playing
    // movie is shown turned at once, at the same time.
    bool setAngle(int angle);
    bool rotateByAngle(int delta) { return setAngle(m_angle + delta); }

    // A custom aspect ratio (height / width): the natural size becomes
    // (w, ratio x w) with w the width of naturalMovieSize, when w is above 1.
    void setAspectRatio(float ratio);
    void setNaturalMovieSize(const QSizeF& size) { m_naturalSizeOverride = size; }
    // A custom visible area {x, y, w, h} (fractions): the natural size becomes the
    // natural size times w and h, rounded down; nil removes the override.
    // The player then shows only that area.
    void invalidateNaturalMovieSizeWithCustomVisibleArea(const ZRDictionary& visibleArea);
    // The stored "Visible Area" {x, y, w, h} (fractions, y from the bottom edge) as
    // a rectangle with its origin at the top left; null for none and for an area
    // whose width or height is outside (0, 1] (nothing to scale up from).
    static QRectF visibleAreaRect(const ZRDictionary& visibleArea);
    QRectF visibleArea() const { return m_visibleArea; }
    // The override when its height is above 1, else the natural size.
    QSizeF naturalMovieSize() const;
    // Rotation lives in the tracks, so the natural size already shows it.
    QSizeF rotationAdjustedNaturalMovieSize() const { return naturalMovieSize(); }
    QSizeF rotationAdjustedNaturalMovieSizeWithMagnification(double magnification) const
    {
        return naturalMovieSize() * magnification;
    }

    // Panorama movies cannot be made here: no movie has a panorama track.
    bool hasQTVRTrack() const { return false; }
    // Only movies with a time scale play along a time line.
    bool isLinearMovie() const { return timeScale() > 0 && !hasQTVRTrack(); }

    // The player of the view that shows the movie, or null.
    void setPlayer(ZRMoviePlayer* player);
    ZRMoviePlayer* player() const { return m_player; }
    ZRMovieTime currentTime() const override;
    void setCurrentTime(const ZRMovieTime& time) override;
    bool isPlaying() const;
    // One frame forward or back in the player showing it (which then pauses).
    void stepForward();
    void stepBackward();
    // How far the player has read ahead (the movie's time scale); 0 without one.
    qint64 maximumLoadedTimeValue() const;
    // The quarter turns the player shows the edit list with: the file's own turn
    // plus the angle.
    int playerQuarterTurns() const;
    // After an edit: the player shows the new edit list (and turn) at the same time.
    void reloadPlayerIfEdited();

    float volume() const { return m_volume; }
    void setVolume(float volume);

private:
    int m_angle = 0;
    QSizeF m_naturalSizeOverride;
    QRectF m_visibleArea;
    QPointer<ZRMoviePlayer> m_player;
    float m_volume = 1.0f;
};
