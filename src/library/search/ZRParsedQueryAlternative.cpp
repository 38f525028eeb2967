/*
 * Builds a query alternative from one string: takes off the negating dash first, then folds what
 * is left for matching.
 */
#include "library/search/ZRParsedQueryAlternative.h"

#include "library/search/ZRSearchIndex.h"

ZRParsedQueryAlternative ZRParsedQueryAlternative::queryAlternativeWithString(const QString& string)
{
    ZRParsedQueryAlternative alternative;
    // "--a" loses one dash and becomes the negated "-a".
    alternative.m_negate = string.size() >= 2 && string.startsWith(u'-');
    alternative.m_string = alternative.m_negate ? string.mid(1) : string;
    alternative.m_foldedString = ZRSearchIndex::folded(alternative.m_string);
    return alternative;
}
