/*
 * Builds and marks single rows of the tag editor, and finds the key under which the movies hold a
 * row's tag.
 */
#include "metadata/info/ZRInfoTagRow.h"

ZRDictionary ZRInfoTagRow::emptyAgreedRow(const QString& name)
{
    return ZRDictionary { { TagKey, name }, { EnabledKey, 1 }, { UndisablableKey, 1 }, { ValueKey, QStringLiteral("") } };
}

QString ZRInfoTagRow::storedKey(const ZRDictionary& row)
{
    const QString original = row.stringForKey(OriginalLowercaseTagNameKey);
    return original.isEmpty() ? name(row).toLower() : original;
}

void ZRInfoTagRow::markDisagreed(ZRDictionary& row)
{
    row.setInteger(0, EnabledKey);
    // isUndisablable() tests only whether the key is present, so setting it to 0 would not do.
    row.removeObjectForKey(UndisablableKey);
}
