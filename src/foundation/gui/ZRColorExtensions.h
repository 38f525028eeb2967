#pragma once

#include <QColor>

// The colour of texts that tell of errors and missing items: red 0.6, opaque.
const QColor& errorColor();
