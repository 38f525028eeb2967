#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// Round disk icons of the main window's toolbar: a template image (its shape
// only) in a coloured disk, the glyph white by default and softly shaded towards
// its bottom, with a drop shadow under it. The shadow is softer in the flat look.

// The template image of the name: a resource image of that name, else the
// desktop theme's icon for it ("NSRefreshFreestandingTemplate" is the theme's
// refresh icon).
QIcon ZRTemplateImageNamed(const QString& name);

// Draws the icon into the rectangle. Invalid colours: a blue disk
// (0.2, 0.4, 1.0), a white glyph, no border.
void ZRDrawDiskIcon(QPainter* painter, const QString& templateImageName, const QColor& diskColor, const QRectF& rect,
    const QColor& borderColor, const QColor& glyphColor);

// An icon drawn afresh at every size it is shown at.
QIcon ZRDiskIconWithTemplateImage(
    const QString& templateImageName, const QColor& diskColor, const QColor& borderColor, const QColor& glyphColor);
