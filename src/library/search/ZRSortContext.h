#pragma once

#include "library/items/ZRListID.h"

// What ZRSortLibraryItems sorts by: a criterion and whether the order is
// inverted. The comparators take their context as an opaque pointer (so that they
// fit every sort-with-function), which is one of these, null, or
// ZRSortContext::tieMarker().
class ZRSortContext {
public:
    // The comparison a criterion asks for; every criterion without one of its own
    // (none, manual order, name, unknown names) orders by the name chain.
    enum class Comparison {
        NameChain,
        Duration,
        Date,
        CreationDate,
        PlaybackDate,
        Size,
        Counter,
        Location,
        Rating,
        RasterSignature,
        TagValue,
    };

    ZRSortContext() = default;
    ZRSortContext(ZRListID criterion, bool invert);
    static ZRSortContext sortContextWithCriterion(const ZRListID& criterion, bool invert)
    {
        return ZRSortContext(criterion, invert);
    }

    const ZRListID& criterion() const { return m_criterion; }
    bool invert() const { return m_invert; }
    // The criterion, decided once rather than at every comparison.
    Comparison comparison() const { return m_comparison; }
    // The lower-case tag of a tag criterion.
    const QString& tag() const { return m_tag; }

    // The opaque form handed to the comparators.
    void* pointer() const { return const_cast<ZRSortContext*>(this); }

    // A context that is no sort context: the date comparators answer a tie as a
    // tie instead of falling through to the name order (the caller has its own).
    static void* tieMarker();
    // The sort context behind an opaque context; null for null and the marker.
    static const ZRSortContext* fromPointer(void* context)
    {
        return context == tieMarker() ? nullptr : static_cast<const ZRSortContext*>(context);
    }

private:
    ZRListID m_criterion;
    bool m_invert = false;
    Comparison m_comparison = Comparison::NameChain;
    QString m_tag;
};
