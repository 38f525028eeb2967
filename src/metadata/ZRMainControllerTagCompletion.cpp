// The tag completion the rule table uses.

#include "metadata/ZRMainControllerMetadata.h"

// Still to come with tag completion: the names and values of the tag census.

QStringList ZRMainControllerMetadata::tagNamesWithPrefix(const QString&) { return {}; }

QStringList ZRMainControllerMetadata::valuesForTagPrefixPreferValuesFromMovieRepresentations(
    const QString&, const QString&, const ZRArray&)
{
    return {};
}

QStringList ZRMainControllerMetadata::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
    QWidget*, const QString&, int* selectedIndex)
{
    if (selectedIndex)
        *selectedIndex = -1;
    return {};
}
