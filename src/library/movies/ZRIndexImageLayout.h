#pragma once

#include "platform/values/ZRValue.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where the frames of an index image go: a grid of `columns` x `rows` cells, each
// a picture of pictureWidth x pictureHeight points inside a border, the cells
// `spacing` apart and from the edges. The first frame is at the top left; rows
// fill left to right.
struct ZRIndexImageLayout {
    int numberOfImages = 1;
    int columns = 1;
    int rows = 1;
    int pictureWidth = 10;
    int pictureHeight = 0;
    int spacing = 0;
    int border = 0;
    bool drawsTimes = false;
    QSize sheetSize;

    // The sheets that are made at all: at most 32,000 pixels a side and 400
    // megapixels (larger ones would ask for gigabytes).
    static constexpr int kMaximumSide = 32000;
    static constexpr qint64 kMaximumPixels = 400'000'000;

    // The layout of the settings for pictures of the natural size. Out-of-range
    // numbers are brought into range (a frame width of 10 to 1000 points, spacing
    // and border of 0 to 100, 1 to 1000 frames), so stored values from elsewhere
    // never ask for an unbounded sheet.
    static ZRIndexImageLayout make(const ZRDictionary& settings, const QSizeF& naturalSize);

    bool isBuildable() const;
    // Whether frames (and shadows) are drawn behind the pictures.
    bool drawsFrames() const { return spacing > 0; }
    // The frame behind picture i (0-based) and the picture itself, y downwards.
    QRect frameRect(int index) const;
    QRect pictureRect(int index) const;
};
