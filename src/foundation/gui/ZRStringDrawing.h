#pragma once

#include "foundation/gui/ZRTextAttributes.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// Short texts drawn over pictures and player views, in Qt's coordinates (y grows
// downwards): a text scaled to fill a rectangle, and bezel text, a small label on a
// translucent rounded plate, optionally with a progress pie at its left end.
// Main thread only: the shared attributes are unsynchronised.

// Where and how large scaleToFitAndDrawInRect draws: `chosenSize` is the size the
// rectangle asks for, `fontSize` the one drawn (at least 10), `rect` the text's
// rectangle (centred vertically, narrowed by 10 on each side when a 10-point text
// is still too wide).
struct ZRScaledTextLayout {
    qreal chosenSize = 0;
    qreal fontSize = 0;
    QRectF rect;
};
ZRScaledTextLayout scaledTextLayout(const QString& text, const QRectF& rect, qreal maximumSize);

// The grey of a scaled text of the size when no colour is given: darker for
// larger texts (0.25 from 48 points up, at most 0.7).
QColor scaledTextColorForSize(qreal size);

// Draws the text in the light system font scaled to fill the rectangle. The
// attributes (the shared default ones, centred and truncated at the end, when none
// are given) receive the font and colour used; `adjustedColor` receives the colour.
// A maximum size of 0 or less means none.
void scaleToFitAndDrawInRect(QPainter& painter, const QString& text, const QRectF& rect, ZRTextAttributes* attributes,
    std::optional<QColor> useColor, QColor* adjustedColor, qreal maximumSize);
void scaleToFitAndDrawInRect(QPainter& painter, const QString& text, const QRectF& rect);

// The shared bezel attributes: the medium system font of 11 points, centred,
// truncated in the middle.
ZRTextAttributes& bezelTextAttributes();

// The width of the plate for the text with the default padding: text width + 10,
// and 14 more for a progress pie (a percentage of 1 or more; a negative one adds
// nothing here).
qreal bezelTextWidthWithPercentage(const QString& text, int percentage);
qreal bezelTextWidth(const QString& text);

// Draws the plate, the optional pie and the text. Defaults: the bezel attributes,
// text white 0.95, plate white 0.3 at opacity 0.4, radius (negative) half the
// plate's smaller side, padding (negative) 5. The pie percentage is 0 for no pie, 1
// and above for progress (a wedge clockwise from 12 o'clock, capped at 96 so that it
// never closes), negative for an active pie (a highlight disc in a ring).
// The plate is right-aligned `rightMargin` inside the rectangle unless `alignLeft`;
// with `flip` false its bottom edge lies `bottomMargin` above the rectangle's bottom
// edge, with `flip` true its top edge lies `bottomMargin` below the top edge.
void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect, ZRTextAttributes* attributes,
    std::optional<QColor> color, std::optional<QColor> backgroundColor, int piePercentage, qreal xOffset,
    qreal yOffset, qreal rightMargin, qreal bottomMargin, qreal radius, qreal padding, bool alignLeft, bool flip);
void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect,
    std::optional<QColor> backgroundColor, qreal xOffset, qreal yOffset, qreal rightMargin, qreal bottomMargin,
    bool flip);
void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect,
    std::optional<QColor> backgroundColor, qreal rightMargin, qreal bottomMargin);
