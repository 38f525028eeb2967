#pragma once

#include <QImage>
#include <QString>

// The application's own images by name: "<name>.svg" or "<name>.png" in the
// resources folder (ZRPathForResource). An SVG image is drawn at its own size in
// points, at the highest pixel ratio of the screens, so it stays sharp; a PNG named
// "<name>@2x.png" is taken at ratio 2 before a plain one. Each image is looked up
// once and kept for the process; a missing one is a null image (and logged once).
// Main thread only.
QImage ZRImageNamed(const QString& name);
