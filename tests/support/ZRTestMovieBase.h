/*
 * Gives each method of the item interface a default, so a derived test movie overrides just the
 * values its test reads. The answers have to agree with one another: isProxy() is false,
 * proxyOriginal() is empty and unproxiedSelf() is the object itself, so a subclass acting as a
 * proxy must change all three together.
 */
#pragma once

// The item interface answered as a plain movie (an original, not a container)
// with neutral values: the base of the test movies, which override the values
// their tests look at.

#include "library/items/ZRLibraryItem.h"

class ZRTestMovieBase : public ZRObject, public ZRLibraryItem {
public:
    QString displayName() override { return {}; }
    // Goes through the virtual displayName(), so a subclass that overrides just that one sorts by
    // the same name.
    QString sortName() override { return displayName(); }
    bool isSpacer() override { return false; }
    QString topLevelRole() override { return {}; }
    bool isContainer() override { return false; }
    bool isSmartGroup() override { return false; }
    bool isSubsmartGroup() override { return false; }
    bool isNonSubsmartSmartGroup() override { return false; }
    bool isMovieRepresentation() override { return true; }
    bool isILifeItem() override { return false; }
    bool isOnlineItem() override { return false; }
    bool isLibraryStorageMoviesSection() override { return false; }
    bool isStorageSection() override { return false; }
    bool isProxy() override { return false; }
    bool isStaticPlaylistProxy() override { return false; }
    ZRValue proxyOriginal() override { return {}; }
    // Needs an object already owned by a shared_ptr, for instance from std::make_shared; on a
    // stack object shared_from_this() throws.
    ZRValue unproxiedSelf() override { return ZRValue(shared_from_this()); }
    QString stillImageRasterSignature() override { return {}; }
    QImage posterImage() override { return {}; }
    ZRValue rating() override { return 0.0f; }
    QString path() override { return {}; }
    QString locationKey() override { return QStringLiteral(""); }
    QString cachedLowercaseValueForLowercaseTag(const QString&) override { return QStringLiteral(""); }
    ZRValue counter() override { return 0; }
    // This and the next two dates are equal, so ordering plain movies by date finds no difference
    // until a test overrides one.
    ZRDate date() override { return ZRDate::distantPast(); }
    ZRDate creationDate() override { return ZRDate::distantPast(); }
    ZRDate lastPlaybackDate() override { return ZRDate::distantPast(); }
    qint64 iPhotoTimeInterval() override { return 0; }
    double duration() override { return 0.0; }
    // The cast hands over an unsigned 64-bit number; a bare 0 would be an int.
    ZRValue movieFileSize() override { return quint64(0); }
    float downloadFraction() override { return 0.0f; }
    float conversionFraction() override { return 0.0f; }
    QString uniqueLibraryID() override { return {}; }
    // The value is dropped: uniqueLibraryID() answers the same afterwards unless a subclass stores
    // it.
    void setUniqueLibraryID(const QString&) override { }
    QImage icon() override { return {}; }
    void setITunesItem(const ZRDictionary&) override { }
    void invalidateDisplayNameRecursively() override { }
    void invalidateSortNameRecursively() override { }
    void addTagValuesFromSubdivisionBranch(const ZRDictionary&) override { }
};
