/*
 * Resolves a criterion to the comparison it stands for when the context is built, so the
 * comparators only switch on a stored value.
 */
#include "library/search/ZRSortContext.h"

#include <QHash>

ZRSortContext::ZRSortContext(ZRListID criterion, bool invert)
    : m_criterion(std::move(criterion))
    , m_invert(invert)
{
    static const QHash<QString, Comparison> comparisons = {
        { ZRGroupListTime, Comparison::Duration },
        { ZRGroupListDate, Comparison::Date },
        { ZRGroupListCreationDate, Comparison::CreationDate },
        { ZRGroupListPlaybackDate, Comparison::PlaybackDate },
        { ZRGroupListSize, Comparison::Size },
        { ZRGroupListCounter, Comparison::Counter },
        { ZRGroupListLocation, Comparison::Location },
        { ZRGroupListRating, Comparison::Rating },
        { ZRGroupListRasterSignature, Comparison::RasterSignature },
    };
    // A null tag, not an empty one, marks a criterion that is no tag and sends it to the table;
    // one missing there gets the name chain.
    m_tag = ZRAccessoryTagOfListID(m_criterion);
    if (!m_tag.isNull())
        m_comparison = Comparison::TagValue;
    else
        m_comparison = comparisons.value(m_criterion, Comparison::NameChain);
}

void* ZRSortContext::tieMarker()
{
    // Only the address counts: no context object can share it, and the char is never read.
    static char marker;
    return &marker;
}
