#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

// The criteria record of a smart playlist ("Criteria") as its editor shows and
// writes it: read with the editor's defaults for what a record lacks, and written
// whole, in the types the smart-group evaluation reads (docs/smart-groups.md).
//
// Reading then writing a record the editor wrote gives an equal record.
class ZRSmartCriteriaRecord {
public:
    // One of the fixed criteria; a value is a text (name), a rating or a count of
    // units (time, dates).
    struct Criterion {
        bool enabled = false;
        int action = 0;
        ZRValue value;
        int unit = 0;
        bool operator==(const Criterion& other) const;
    };

    // The subdivision modes: the codes of the mode pop-up's items.
    enum Mode {
        NoSubdivision = 0,
        ByRating = 1,
        ByDateAdded = 2,
        ByTagValues = 3,
        ByFirstLetter = 4,
        ByBooleanTag = 5,
        ByLastPlaybackDate = 6,
        ByLibraryFolder = 7,
        ByTime = 8,
        ByFileSize = 9,
    };

    // The record as the editor opens it: an absent or empty record gives the
    // defaults (every criterion off, name "contains", rating 5 "is", one hour,
    // one day). Subdivider tags are split at the tag-value separator for the
    // separator index given (the user default "Auto-Tag Separator").
    static ZRSmartCriteriaRecord fromCriteria(const ZRDictionary& criteria, int separatorIndex);
    // A new record of every field; the tag names are joined with the joining
    // separator for the index. The time and date values are clamped to 1...999999.
    ZRDictionary criteria(int separatorIndex) const;

    // Whether any fixed criterion is on or any rule is enabled.
    bool hasCriterion() const;

    // The "Subdivide By ..." key of a mode; empty for none and for tag values.
    static QString subdivisionKeyForMode(int mode);
    // The smallest and largest time and date values that are stored.
    static constexpr qint64 kMinimumPeriod = 1;
    static constexpr qint64 kMaximumPeriod = 999999;

    bool matchAny = false;
    // The tag rules: mutable records {"Tag", "Enabled", "Action", "Value"}.
    ZRArray rules = ZRArray::create();
    Criterion name { false, 6, QStringLiteral(""), 0 };
    Criterion rating { false, 0, qint64(5), 0 };
    Criterion time { false, 4, qint64(1), 2 };
    Criterion relativeDate { false, 4, qint64(1), 0 };
    Criterion relativePlaybackDate { false, 4, qint64(1), 0 };
    int mode = NoSubdivision;
    QStringList subdividerTags;
    int othersBehavior = 0;
    int threshold = 0;
    int separator = 0;
};
