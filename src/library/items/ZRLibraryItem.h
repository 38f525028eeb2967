#pragma once

#include "platform/values/ZRValue.h"

#include <QImage>
#include <QString>

#include <memory>

// The one interface of every node of the library tree, container or movie, so
// that views, menus, sorts, searches and the refresh can walk the tree without
// asking what a node is.
//
// Containers are records (ZRDictionary) and answer it through ZRLibraryContainer,
// a small handle over the shared record; movie representations are objects of ours
// (ZRObject) that implement it themselves. Containers answer the movie-only
// questions neutrally, movies answer the container questions with their own rules.
// Items travel as ZRValue (a record or an object), as they sit in "Children".
//
// The operations are not const: several fill caches or make IDs on first request.
class ZRLibraryItem {
public:
    virtual ~ZRLibraryItem();

    // Names.
    virtual QString displayName() = 0;
    virtual QString sortName() = 0;

    // Roles.
    virtual bool isSpacer() = 0;
    virtual QString topLevelRole() = 0;
    virtual bool isContainer() = 0;
    virtual bool isSmartGroup() = 0;
    virtual bool isSubsmartGroup() = 0;
    virtual bool isNonSubsmartSmartGroup() = 0;
    virtual bool isMovieRepresentation() = 0;
    virtual bool isILifeItem() = 0;
    virtual bool isOnlineItem() = 0;
    virtual bool isLibraryStorageMoviesSection() = 0;
    virtual bool isStorageSection() = 0;

    // Proxies: a proxy shows an original in another place.
    virtual bool isProxy() = 0;
    virtual bool isStaticPlaylistProxy() = 0;
    virtual ZRValue proxyOriginal() = 0; // nil unless a proxy
    virtual ZRValue unproxiedSelf() = 0; // the original, or the item itself

    // Movie values (containers: neutral answers or aggregates of their movies).
    virtual QString stillImageRasterSignature() = 0;
    virtual QImage posterImage() = 0;
    virtual ZRValue rating() = 0; // a number
    virtual QString path() = 0;
    virtual QString locationKey() = 0;
    virtual QString cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag) = 0;
    virtual ZRValue counter() = 0; // a number; nil for immutable records (spacers)
    virtual ZRDate date() = 0;
    virtual ZRDate creationDate() = 0;
    virtual ZRDate lastPlaybackDate() = 0;
    virtual qint64 iPhotoTimeInterval() = 0;
    virtual double duration() = 0; // seconds
    virtual ZRValue movieFileSize() = 0; // unsigned 64-bit bytes, nil when unknown
    virtual float downloadFraction() = 0;
    virtual float conversionFraction() = 0;

    // Identity in the library.
    virtual QString uniqueLibraryID() = 0;
    virtual void setUniqueLibraryID(const QString& uniqueID) = 0; // a null string removes it

    virtual QImage icon() = 0;
    virtual void setITunesItem(const ZRDictionary& item) = 0; // nil removes it

    // Dropping name caches, of the item and everything below it.
    virtual void invalidateDisplayNameRecursively() = 0;
    virtual void invalidateSortNameRecursively() = 0;

    // Gives the tag values of a generated subgroup's branch (a movie dropped on it).
    virtual void addTagValuesFromSubdivisionBranch(const ZRDictionary& branch) = 0;
};

// The item interface of a tree node: a record through a new ZRLibraryContainer
// handle, an object of ours when it implements the interface; null for anything
// else (strings, numbers, nil). The answer shares the node.
std::shared_ptr<ZRLibraryItem> ZRLibraryItemFromValue(const ZRValue& node);

// The identity of a tree node (the record or the object), for lookups by identity.
const void* ZRLibraryItemIdentity(const ZRValue& node);
