/*
 * Translates between the "Criteria" dictionary of a playlist and the typed record that the editor
 * shows. Reading starts from the member defaults of a new record and replaces what the dictionary
 * supplies; writing builds a fresh dictionary and leaves the record itself unchanged. The
 * subdivision is stored as a key of its own for each mode rather than as a mode number, so both
 * directions go through the same key table. The list of tag names is one joined string, so the
 * separator index used for reading has to fit the one used for writing.
 */
#include "metadata/smarteditor/ZRSmartCriteriaRecord.h"

#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRUtilities.h"

#include <algorithm>

namespace {

const QString kEnabled = QStringLiteral("Enabled");
const QString kAction = QStringLiteral("Action");
const QString kValue = QStringLiteral("Value");
const QString kUnit = QStringLiteral("Unit");
const QString kSubdividerTag = QStringLiteral("Subdivider Tag");

// The modes of the "Subdivide By ..." switches, in the order in which a record
// that sets several of them is read.
constexpr int kSwitchedModes[] = { ZRSmartCriteriaRecord::ByRating, ZRSmartCriteriaRecord::ByDateAdded,
    ZRSmartCriteriaRecord::ByFirstLetter, ZRSmartCriteriaRecord::ByBooleanTag,
    ZRSmartCriteriaRecord::ByLastPlaybackDate, ZRSmartCriteriaRecord::ByLibraryFolder, ZRSmartCriteriaRecord::ByTime,
    ZRSmartCriteriaRecord::ByFileSize };

// A number of the record, or the fallback where the record has none.
qint64 numberOr(const ZRDictionary& record, const QString& key, qint64 fallback)
{
    // A stored 0 counts as a number and is kept; the fallback applies just where the value cannot
    // be converted at all.
    const ZRValue value = record.objectForKey(key);
    return value.answersNumberConversion() ? value.longLongValue() : fallback;
}

enum class ValueKind { Text, Number };

ZRSmartCriteriaRecord::Criterion readCriterion(
    const ZRDictionary& criteria, const QString& key, const ZRSmartCriteriaRecord::Criterion& defaults, ValueKind kind)
{
    // The defaults come from the caller because they differ by criterion: a rating without a
    // record reads as 5, a duration as 1 with unit code 2.
    const ZRDictionary record = criteria.dictionaryForKey(key);
    if (record.isNil())
        return defaults;
    ZRSmartCriteriaRecord::Criterion criterion = defaults;
    criterion.enabled = record.boolForKey(kEnabled);
    criterion.action = int(numberOr(record, kAction, defaults.action));
    criterion.unit = int(numberOr(record, kUnit, defaults.unit));
    const ZRValue value = record.objectForKey(kValue);
    // A text criterion keeps a string as it is and turns a number into its digits, so a stored
    // 1999 becomes "1999". A value that is neither gives the default.
    if (kind == ValueKind::Text)
        criterion.value = value.isString() ? value.toString()
            : value.answersNumberConversion() ? QString::number(value.longLongValue())
                                              : defaults.value.toString();
    else
        criterion.value = value.answersNumberConversion() ? ZRValue(value.longLongValue()) : defaults.value;
    return criterion;
}

ZRDictionary criterionRecord(const ZRSmartCriteriaRecord::Criterion& criterion, bool withUnit)
{
    ZRDictionary record { { kEnabled, criterion.enabled }, { kAction, qint64(criterion.action) },
        { kValue, criterion.value } };
    // The name and the rating are written without a unit; reading them back leaves the default
    // unit 0 in place.
    if (withUnit)
        record.setInteger(criterion.unit, kUnit);
    return record;
}

// Takes the criterion by value, so clamping affects what is written and not the record in the
// editor. A value of 0 is written as 1, and 1000000 as 999999.
ZRSmartCriteriaRecord::Criterion clampedPeriod(ZRSmartCriteriaRecord::Criterion criterion)
{
    criterion.value = ZRIntegerInRange(
        criterion.value.longLongValue(), ZRSmartCriteriaRecord::kMinimumPeriod, ZRSmartCriteriaRecord::kMaximumPeriod);
    return criterion;
}

} // namespace

bool ZRSmartCriteriaRecord::Criterion::operator==(const Criterion& other) const
{
    return enabled == other.enabled && action == other.action && value.isEqual(other.value) && unit == other.unit;
}

// Reading and writing both use these keys, so a changed string would stop existing playlists from
// being recognised. ByTagValues falls to the default branch on purpose of its storage: it is
// marked by the tag names, not by a switch.
QString ZRSmartCriteriaRecord::subdivisionKeyForMode(int mode)
{
    switch (mode) {
    case ByRating:
        return QStringLiteral("Subdivide By Rating");
    case ByDateAdded:
        return QStringLiteral("Subdivide By Date Added");
    case ByFirstLetter:
        return QStringLiteral("Subdivide By First Letter");
    case ByBooleanTag:
        return QStringLiteral("Subdivide By Boolean Tag");
    case ByLastPlaybackDate:
        return QStringLiteral("Subdivide By Last Playback Date");
    case ByLibraryFolder:
        return QStringLiteral("Subdivide By Library Folder");
    case ByTime:
        return QStringLiteral("Subdivide By Time");
    case ByFileSize:
        return QStringLiteral("Subdivide By File Size");
    default:
        return {};
    }
}

ZRSmartCriteriaRecord ZRSmartCriteriaRecord::fromCriteria(const ZRDictionary& criteria, int separatorIndex)
{
    ZRSmartCriteriaRecord record;
    if (criteria.isNil())
        return record;
    record.matchAny = criteria.boolForKey(QStringLiteral("Match Any"));
    const ZRValue rules = criteria.objectForKey(QStringLiteral("Tags"));
    // The copy is deep because the rule table edits the rules in place; with a shared array those
    // edits would reach the stored playlist before OK, and even after Cancel. Anything but an
    // array leaves the new record's empty rule list.
    if (rules.isArray())
        record.rules = rules.deepCopy().toArray();
    record.name = readCriterion(criteria, QStringLiteral("Name"), record.name, ValueKind::Text);
    record.rating = readCriterion(criteria, QStringLiteral("Rating"), record.rating, ValueKind::Number);
    record.time = readCriterion(criteria, QStringLiteral("Time"), record.time, ValueKind::Number);
    record.relativeDate = readCriterion(criteria, QStringLiteral("Relative Date"), record.relativeDate, ValueKind::Number);
    record.relativePlaybackDate
        = readCriterion(criteria, QStringLiteral("Relative Playback Date"), record.relativePlaybackDate, ValueKind::Number);

    // The presence of the tag key decides, before any switch is looked at: a record with
    // "Subdivider Tag" and "Subdivide By Rating" opens in ByTagValues.
    if (criteria.containsKey(kSubdividerTag)) {
        record.mode = ByTagValues;
        record.subdividerTags = trimmedStrings(
            criteria.stringForKey(kSubdividerTag).split(seperatorStringWithIndex(separatorIndex, false)));
    } else {
        // The first switch that is on wins. With both "Subdivide By File Size" and "Subdivide By
        // Rating" set, the mode is ByRating, and the next write keeps just that one key.
        const auto* found = std::find_if(std::begin(kSwitchedModes), std::end(kSwitchedModes),
            [&criteria](int mode) { return criteria.boolForKey(subdivisionKeyForMode(mode)); });
        record.mode = found == std::end(kSwitchedModes) ? NoSubdivision : *found;
    }
    record.othersBehavior = criteria.integerForKey(QStringLiteral("Subdivider Others Behavior"));
    record.threshold = criteria.integerForKey(QStringLiteral("Subdivider Threshold"));
    // This separator belongs to the subdivision and is stored with the playlist. It is independent
    // of separatorIndex, which serves to split and join the tag names.
    record.separator = criteria.integerForKey(QStringLiteral("Subdivider Separator"));
    return record;
}

ZRDictionary ZRSmartCriteriaRecord::criteria(int separatorIndex) const
{
    ZRDictionary criteria = ZRDictionary::create();
    if (matchAny)
        criteria.setBool(true, QStringLiteral("Match Any"));
    if (!rules.isEmpty())
        criteria.setObject(rules, QStringLiteral("Tags"));
    // Criteria that are off are written as well, so their action, value and unit are still there
    // when the editor is opened again.
    criteria.setObject(criterionRecord(name, false), QStringLiteral("Name"));
    criteria.setObject(criterionRecord(rating, false), QStringLiteral("Rating"));
    criteria.setObject(criterionRecord(clampedPeriod(time), true), QStringLiteral("Time"));
    criteria.setObject(criterionRecord(clampedPeriod(relativeDate), true), QStringLiteral("Relative Date"));
    criteria.setObject(
        criterionRecord(clampedPeriod(relativePlaybackDate), true), QStringLiteral("Relative Playback Date"));

    if (mode == ByTagValues) {
        // Without a usable tag name the key is left out, and a record written that way reads back
        // as NoSubdivision although the mode was ByTagValues.
        const QString joined = trimmedStrings(subdividerTags).join(seperatorStringWithIndex(separatorIndex, true));
        if (!joined.isEmpty())
            criteria.setObject(joined, kSubdividerTag);
    } else if (const QString key = subdivisionKeyForMode(mode); !key.isEmpty()) {
        criteria.setBool(true, key);
    }
    // These three are written in every mode, so the choices survive while the subdivision is
    // switched off.
    criteria.setInteger(othersBehavior, QStringLiteral("Subdivider Others Behavior"));
    criteria.setInteger(threshold, QStringLiteral("Subdivider Threshold"));
    criteria.setInteger(separator, QStringLiteral("Subdivider Separator"));
    return criteria;
}

bool ZRSmartCriteriaRecord::hasCriterion() const
{
    if (name.enabled || rating.enabled || time.enabled || relativeDate.enabled || relativePlaybackDate.enabled)
        return true;
    // A rule counts when its "Enabled" is above zero; zero and negative states do not. Its tag and
    // value are not looked at, so an enabled rule with an empty value counts too.
    return std::any_of(rules.begin(), rules.end(),
        [](const ZRValue& rule) { return rule.toDictionary().integerForKey(kEnabled) > 0; });
}
