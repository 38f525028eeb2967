#pragma once

#include "library/ZRListID.h"
#include "platform/ZRValue.h"

#include <QString>

class ZRMovieRepresentationPrototype;

// Movie values that the children lists, item arrays and display values read but
// that belong to the movie names, metadata and tags. Each is one function here so
// that the real operation replaces it in one place once it stands.
namespace ZRChildrenSeams {

// The duration known without opening the movie: the stored "Duration", -1 when
// none is stored.
double durationInstanceOnly(ZRMovieRepresentationPrototype& movie);
// The size text of the movie file; empty when the size is unknown.
QString movieFileSizeDescriptionIncludingEditedSize(ZRMovieRepresentationPrototype& movie, bool includingEditedSize);
// The tag entries (lower-case name -> {"Tag", "Value"}) the movie has without
// opening anything.
ZRDictionary tagsInstanceOnly(ZRMovieRepresentationPrototype& movie);
// The value shown in a tag column ("AccessoryTagListName: " IDs); "" for any
// other list ID.
QString tagValueForListID(ZRMovieRepresentationPrototype& movie, const ZRListID& listID);

} // namespace ZRChildrenSeams
