#pragma once

#include <QByteArray>
#include <QColor>

// Colours in settings: a keyed archive of the record {"Red", "Green", "Blue",
// "Alpha"} (fractions 0...1). Data that does not read as such a record answers
// the fallback.
QByteArray ZRArchivedColorData(const QColor& color);
QColor ZRColorFromArchivedData(const QByteArray& data, const QColor& fallback);
