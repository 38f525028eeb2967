/*
 * Places equal tiles by arithmetic alone, storing no frames. make fixes the raster, frameAt turns
 * an index into a frame, and appendIndicesInRect goes the other way, from a rectangle to indices.
 * The last two must agree on the spacing and on the order of filling, or tiles would be looked up
 * where they are not drawn.
 */
#include "browser/grid/ZRGroupViewSection.h"

#include <algorithm>
#include <cmath>

ZRGroupViewSection ZRGroupViewSection::make(int count, const QSizeF& tileSize, double top, double spacing,
    int columns, bool sortInColumns, int rowsThreshold)
{
    ZRGroupViewSection section;
    section.count = count;
    // At least one column, since the row count divides by it. Rows round up: 7 tiles in 3 columns
    // give (7 + 2) / 3 = 3 rows.
    section.columns = std::max(columns, 1);
    section.rows = (count + section.columns - 1) / section.columns;
    section.byColumns = sortInColumns && section.columns >= 2 && count > section.columns
        && section.rows > rowsThreshold;
    section.top = top;
    section.spacing = spacing;
    section.tileSize = tileSize;
    return section;
}

QRectF ZRGroupViewSection::frameAt(int index) const
{
    // With 10 tiles in 4 columns and 3 rows, index 5 lies in column 1, row 2 when placed by
    // columns, and in column 1, row 1 otherwise.
    const int column = byColumns ? index / rows : index % columns;
    const int row = byColumns ? index % rows : index / columns;
    const double x = spacing + column * (tileSize.width() + spacing);
    const double y = top + row * (tileSize.height() + spacing);
    return QRectF(x, y, tileSize.width(), tileSize.height());
}

double ZRGroupViewSection::lastRowTop() const
{
    return top + std::max(rows - 1, 0) * (tileSize.height() + spacing);
}

void ZRGroupViewSection::appendIndicesInRect(const QRectF& rect, std::vector<int>& indices) const
{
    if (count == 0 || rect.isEmpty())
        return;
    const double pitchY = tileSize.height() + spacing;
    const double pitchX = tileSize.width() + spacing;
    // A tile of row r spans [top + r * pitch, top + r * pitch + height).
    const int firstRow = std::max(0, int(std::floor((rect.top() - top - tileSize.height()) / pitchY)) + 1);
    const int lastRow = std::min(rows - 1, int(std::floor((rect.bottom() - top) / pitchY)));
    // The same reckoning as for rows. With tiles of 100, spacing 10 and a rectangle from 115 to
    // 225, the first column is floor(5 / 110) + 1 = 1 and the last is floor(215 / 110) = 1.
    const int firstColumn = std::max(0, int(std::floor((rect.left() - spacing - tileSize.width()) / pitchX)) + 1);
    const int lastColumn = std::min(columns - 1, int(std::floor((rect.right() - spacing) / pitchX)));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = byColumns ? column * rows + row : row * columns + column;
            // The raster may have unfilled places at its end: 6 tiles placed by columns in 5
            // columns and 2 rows leave the last two columns empty.
            if (index >= count)
                continue;
            // The row and column bounds can admit a tile that merely touches the rectangle's edge;
            // this test drops it.
            if (frameAt(index).intersects(rect))
                indices.push_back(index);
        }
    }
}
