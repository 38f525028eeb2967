#pragma once

#include "platform/values/ZRValue.h"

#include <QColor>
#include <QString>

// The settings of index images (the user default "Index Image Settings"): a
// record of the number of frames, the columns, the frame width, whether times
// show, the spacing, the border with its colour, and the shadow. Without the
// stored record the defaults answer.
class ZRIndexImageSettings {
public:
    static const QString kNumberOfImages;    // "Number of Images", 1...1000, 30
    static const QString kMaximumColumns;    // "Maximum Number of Columns", 1...1000, 6
    static const QString kSingleImageWidth;  // "Single Image Width", whole points, 140
    static const QString kShowTime;          // "Show Time", pop-up index (0 no, 1 yes), 1
    static const QString kSpacing;           // "Spacing", whole points, 9
    static const QString kBorder;            // "Border", whole points, 2
    static const QString kBorderColor;       // "Border Color", archived colour, white
    static const QString kShadow;            // "Shadow", pop-up index (0 none, 1 shadow), 1

    // The limits the panel keeps the numbers in (a sheet must stay buildable):
    // frame widths of 10 to 1000 points, spacing and border of 0 to 100.
    static constexpr int kMinimumImageWidth = 10;
    static constexpr int kMaximumImageWidth = 1000;
    static constexpr int kMaximumSpacingOrBorder = 100;
    static constexpr int kMaximumNumberOfImages = 1000;

    // The stored record, or the defaults; a copy that may be changed when asked.
    static ZRDictionary mutableIndexImageSettings(bool mutableCopy);
    static ZRDictionary indexImageSettings() { return mutableIndexImageSettings(false); }
    static ZRDictionary defaultSettings();
    static void saveIndexImageSettings(const ZRDictionary& settings);

    // The border colour of a settings record: white when missing or unreadable.
    static QColor borderColor(const ZRDictionary& settings);
};
