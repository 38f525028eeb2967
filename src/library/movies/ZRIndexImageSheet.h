#pragma once

#include "library/movies/ZRIndexImageFrames.h"
#include "library/movies/ZRIndexImageLayout.h"
#include "platform/values/ZRValue.h"

#include <QImage>

// Draws an index image: for every frame, its frame in the border colour (with a
// soft shadow one point below when the settings ask for one), the picture scaled
// into it (a grey dummy for a frame that failed) and its time. The sheet has
// exactly the layout's size in pixels.
class ZRIndexImageSheet {
public:
    static QImage compose(const ZRIndexImageLayout& layout, const ZRDictionary& settings, const ZRIndexImageFrames& frames);

private:
    static void drawShadow(QPainter& painter, const ZRIndexImageLayout& layout, int count);
};
