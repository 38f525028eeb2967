/*
 * Builds the two-key record that a tag dictionary stores for a tag.
 */
#include "library/tags/ZRTagEntry.h"

ZRDictionary ZRTagEntry::entryWithTag(const QString& tag, const QString& value)
{
    return ZRDictionary { { TagKey, tag }, { ValueKey, value } };
}
