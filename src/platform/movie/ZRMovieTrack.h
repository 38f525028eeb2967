#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

// One track of an opened movie. Tracks are matched across the files of an edited
// movie by kind and order: the n-th video stream of every file plays in the movie's
// n-th video track.
struct ZRMovieTrack {
    enum class Kind { Video, Audio, Subtitle, ClosedCaption, Other };

    Kind kind = Kind::Other;
    QString codecName;
    // The picture's display size (sample aspect ratio and the container's rotation
    // applied); zero for tracks without pictures.
    QSizeF dimensions;
    // Maps track coordinates (y down, origin at the picture's top left) to movie
    // coordinates; rotation and aspect scale live here.
    QTransform matrix;
    // The visible part of the picture in track coordinates; none shows it whole.
    std::optional<QRect> clipRect;
    bool enabled = true;
    int layer = 0;

    bool isVisual() const { return dimensions.width() > 0 && dimensions.height() > 0; }
    QRect boundsRect() const { return QRect(0, 0, qRound(dimensions.width()), qRound(dimensions.height())); }
    // What the track shows, in movie coordinates.
    QRectF displayRect() const { return matrix.mapRect(QRectF(clipRect.value_or(boundsRect()))); }
};
