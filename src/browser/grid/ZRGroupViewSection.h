#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

// One list of the grid (its movies or its subgroups) placed on a regular raster:
// tiles of one size in rows or, column by column, in columns. Because the raster is
// regular, the items that meet a rectangle come from its rows alone, without a
// look at any item outside them.
struct ZRGroupViewSection {
    int count = 0;
    int columns = 1;
    int rows = 0;
    bool byColumns = false;
    double top = 0;       // the y of the first row
    double spacing = 10;
    QSizeF tileSize;

    // A section of `count` tiles from `top`; placed by columns only when asked and
    // there are at least two columns, more tiles than columns and more rows than
    // the threshold.
    static ZRGroupViewSection make(int count, const QSizeF& tileSize, double top, double spacing, int columns,
        bool sortInColumns, int rowsThreshold);

    QRectF frameAt(int index) const;
    // The y of the last row placed (the first row's when empty).
    double lastRowTop() const;
    // Appends the indices of the tiles whose frames meet the rectangle, in no
    // particular order.
    void appendIndicesInRect(const QRectF& rect, std::vector<int>& indices) const;
};
