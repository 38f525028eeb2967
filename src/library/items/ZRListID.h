#pragma once

#include <QLatin1String>
#include <QString>

// The name of a sort criterion, which is also the identifier of the group list's
// column that shows the value. A container stores its criterion under "Group
// Sorting Criterion" (see ZRLibraryContainer's settings).
using ZRListID = QString;

// Manual order: the stored order of the children; never a comparison of its own.
inline constexpr QLatin1String ZRGroupListIndex("GroupListIndex");
inline constexpr QLatin1String ZRGroupListName("GroupListName");
inline constexpr QLatin1String ZRGroupListTime("GroupListTime");
inline constexpr QLatin1String ZRGroupListDate("GroupListDate");
inline constexpr QLatin1String ZRGroupListCreationDate("GroupListCreationDate");
inline constexpr QLatin1String ZRGroupListPlaybackDate("GroupListPlaybackDate");
inline constexpr QLatin1String ZRGroupListSize("GroupListSize");
inline constexpr QLatin1String ZRGroupListCounter("GroupListCounter");
inline constexpr QLatin1String ZRGroupListRating("GroupListRating");
// Produced by duplicate searches.
inline constexpr QLatin1String ZRGroupListLocation("GroupListLocation");
inline constexpr QLatin1String ZRGroupListRasterSignature("GroupListRasterSignature");
// Followed by a lower-case tag name: by that tag's value.
inline constexpr QLatin1String ZRAccessoryTagListNamePrefix("AccessoryTagListName: ");

// Commands of the rearrange menu; never stored as criteria.
inline constexpr QLatin1String ZRGroupListShuffle("GroupListShuffle");
inline constexpr QLatin1String ZRGroupListInvert("GroupListInvert");

// The criterion that orders by a tag's value.
inline ZRListID ZRListIDForAccessoryTag(const QString& lowercaseTag)
{
    return ZRAccessoryTagListNamePrefix + lowercaseTag;
}

// The tag of a tag criterion: the text after the first "AccessoryTagListName: ";
// a null string for every other criterion.
inline QString ZRAccessoryTagOfListID(const ZRListID& listID)
{
    const qsizetype at = listID.indexOf(ZRAccessoryTagListNamePrefix);
    return at < 0 ? QString() : listID.mid(at + ZRAccessoryTagListNamePrefix.size());
}
