/*
 * Copies the search settings into a value that no longer depends on the user defaults.
 */
#include "metadata/autotag/ZRAutoTagOptions.h"

#include "platform/values/ZRUserDefaults.h"

ZRAutoTagOptions ZRAutoTagOptions::current(const ZRDictionary& keywordMap)
{
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    ZRAutoTagOptions options;
    // The deep copy keeps later edits of the caller's map away from a running search; a nil map
    // becomes an empty one, so no attribute has a tag name.
    options.keywordMap = keywordMap.isNil() ? ZRDictionary::create() : keywordMap.deeplyMutableCopy();
    options.cutRatingExplanations = defaults.boolForKey(QStringLiteral("Auto-Tag Rating Behavior"));
    options.actorsCap = defaults.integerForKey(QStringLiteral("Auto-Tag Actors Cap"));
    options.showMultiMovieMatches = defaults.boolForKey(QStringLiteral("Show Multi-Movie Auto-Tag Matches"));
    return options;
}
