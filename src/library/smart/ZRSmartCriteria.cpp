/*
 * Turns the stored criteria record of a smart group into typed rules and subdivider settings in
 * one pass. The constructor does all the reading: tag rows first, then the optional rules, then
 * the subdivider fields, and last the choice of one subdivider, which depends on the fields read
 * just before it. The two query methods work only on those results and never go back to the
 * record. Nothing updates an object when its record or the date changes, so a new one has to be
 * constructed.
 */
#include "library/smart/ZRSmartCriteria.h"

#include "foundation/ZRDateExtensions.h"
#include "foundation/ZRStringExtensions.h"

namespace {
// The rule record under the key when it is enabled; nil otherwise.
ZRDictionary enabledRule(const ZRDictionary& criteria, const QString& key)
{
    const ZRDictionary rule = criteria.dictionaryForKey(key);
    // A missing rule and a disabled one both come out nil, so callers need only one test. An
    // enabled rule holds at least this key and so can't be mistaken for an absent one.
    return rule.boolForKey(QStringLiteral("Enabled")) ? rule : ZRDictionary();
}

std::optional<ZRSmartCriteria::DateRule> dateRule(const ZRDictionary& criteria, const QString& key, const ZRDate& now)
{
    const ZRDictionary rule = enabledRule(criteria, key);
    if (rule.isNil())
        return std::nullopt;
    // The value is negated below, so 3 with unit 1 passes -3 months, and a negative value would
    // move the cutoff past now.
    const int value = rule.integerForKey(QStringLiteral("Value"));
    const int unit = rule.integerForKey(QStringLiteral("Unit"));
    ZRSmartCriteria::DateRule answer;
    answer.action = rule.integerForKey(QStringLiteral("Action"));
    if (unit == 0)
        answer.cutoff = dateByAddingYears(now, 0, 0, -value);
    else if (unit == 1)
        answer.cutoff = dateByAddingYears(now, 0, -value, 0);
    else
        answer.cutoff = dateByAddingYears(now, -value, 0, 0);
    return answer;
}
} // namespace

ZRSmartCriteria::ZRSmartCriteria(const ZRDictionary& criteria, const ZRDate& now)
{
    // Nil criteria leave the member defaults: no rules, matchAny false and no subdivider.
    if (criteria.isNil())
        return;
    matchAny = criteria.boolForKey(QStringLiteral("Match Any"));

    for (const ZRValue& value : criteria.arrayForKey(QStringLiteral("Tags"))) {
        const ZRDictionary row = value.toDictionary();
        TagRule rule;
        rule.lowercaseTag = row.stringForKey(QStringLiteral("Lowercase Tag"));
        rule.lowercaseValue = row.stringForKey(QStringLiteral("Lowercase Value"));
        // A row without a tag or value still yields a rule, with empty strings, so tagRules keeps
        // one entry per row in row order.
        if (rule.lowercaseTag.isNull())
            rule.lowercaseTag = QStringLiteral("");
        if (rule.lowercaseValue.isNull())
            rule.lowercaseValue = QStringLiteral("");
        rule.action = row.integerForKey(QStringLiteral("Action"));
        rule.number = ZRStringConversion::doubleValue(rule.lowercaseValue);
        tagRules.append(rule);
    }
    // The name is lower-cased here, whereas tag rows already bring lower-case text.
    if (const ZRDictionary rule = enabledRule(criteria, QStringLiteral("Name")); !rule.isNil()) {
        const QString text = rule.stringForKey(QStringLiteral("Value"));
        nameRule = NameRule { rule.integerForKey(QStringLiteral("Action")),
            text.isNull() ? QStringLiteral("") : text.toLower() };
    }
    if (const ZRDictionary rule = enabledRule(criteria, QStringLiteral("Rating")); !rule.isNil())
        ratingRule = NumberRule { rule.integerForKey(QStringLiteral("Action")),
            double(rule.integerForKey(QStringLiteral("Value"))) };
    if (const ZRDictionary rule = enabledRule(criteria, QStringLiteral("Time")); !rule.isNil()) {
        const int unit = rule.integerForKey(QStringLiteral("Unit"));
        // Any unit other than 1 or 2 counts as seconds: 90 with unit 1 gives 5400, 2 with unit 2
        // gives 7200.
        const double factor = unit == 1 ? 60.0 : unit == 2 ? 3600.0 : 1.0;
        timeRule = NumberRule { rule.integerForKey(QStringLiteral("Action")),
            double(rule.integerForKey(QStringLiteral("Value"))) * factor };
    }
    relativeDateRule = dateRule(criteria, QStringLiteral("Relative Date"), now);
    relativePlaybackDateRule = dateRule(criteria, QStringLiteral("Relative Playback Date"), now);

    subdivideByBooleanTag = criteria.boolForKey(QStringLiteral("Subdivide By Boolean Tag"));
    subdivideByRating = criteria.boolForKey(QStringLiteral("Subdivide By Rating"));
    subdivideByLastPlaybackDate = criteria.boolForKey(QStringLiteral("Subdivide By Last Playback Date"));
    subdividerTag = criteria.stringForKey(QStringLiteral("Subdivider Tag"));
    subdividerSeparator = criteria.objectForKey(QStringLiteral("Subdivider Separator"));
    subdividerThreshold = criteria.integerForKey(QStringLiteral("Subdivider Threshold"));
    subdividerOthersBehavior = criteria.integerForKey(QStringLiteral("Subdivider Others Behavior"));
    const QString separator = seperatorStringWithIndex(0, false);
    // Only a null tag means no tag; an empty stored one is still split and still selects Tags
    // below. Levels keep their case and order.
    if (!subdividerTag.isNull()) {
        for (const QString& part : subdividerTag.split(separator))
            subdividerTagLevels.append(part.trimmed());
    }

    // The switches read above stay set even when an earlier branch wins: with first letter and
    // boolean tag both on, subdivider is FirstLetter while subdivideByBooleanTag remains true.
    // Code that looks at such a switch must therefore check subdivider too.
    if (criteria.boolForKey(QStringLiteral("Subdivide By First Letter")))
        subdivider = Subdivider::FirstLetter;
    else if (subdivideByRating)
        subdivider = Subdivider::Rating;
    else if (criteria.boolForKey(QStringLiteral("Subdivide By Date Added")))
        subdivider = Subdivider::DateAdded;
    else if (subdivideByLastPlaybackDate)
        subdivider = Subdivider::LastPlaybackDate;
    else if (criteria.boolForKey(QStringLiteral("Subdivide By Time")))
        subdivider = Subdivider::Time;
    else if (criteria.boolForKey(QStringLiteral("Subdivide By File Size")))
        subdivider = Subdivider::FileSize;
    else if (criteria.boolForKey(QStringLiteral("Subdivide By Library Folder")))
        subdivider = Subdivider::LibraryFolder;
    else if (subdivideByBooleanTag || !subdividerTag.isNull())
        subdivider = Subdivider::Tags;
}

QStringList ZRSmartCriteria::subdividerTagKeys() const
{
    QStringList keys;
    // The boolean switch overrides named levels, so no keys are returned even if
    // subdividerTagLevels is filled.
    if (subdivider != Subdivider::Tags || subdivideByBooleanTag)
        return keys;
    for (const QString& level : subdividerTagLevels) {
        // Lower-casing comes before the duplicate test, so "Genre;?;genre" gives the single key
        // "genre". Key positions can thus differ from level positions.
        const QString key = level.toLower();
        if (key != QLatin1String("?") && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

bool ZRSmartCriteria::usesBooleanTagsAtSomeLevel() const
{
    if (subdivider != Subdivider::Tags)
        return false;
    if (subdivideByBooleanTag || subdividerTagLevels.isEmpty())
        return true;
    // One "?" among named levels is enough: "Genre;?" answers true here while subdividerTagKeys
    // still returns "genre".
    for (const QString& level : subdividerTagLevels) {
        if (level == QLatin1String("?"))
            return true;
    }
    return false;
}
