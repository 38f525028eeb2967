#pragma once

#include "platform/values/ZRValue.h"

class QObject;

// The movies a menu item carries: the array it represents, or the "Movies" of the
// record it represents (an info or application record, a conversion item's); nil
// for any other sender. Actions that find none apply to the controller's
// actionMovieRepresentations.
ZRArray ZRRepresentedMovies(const QObject* sender);
