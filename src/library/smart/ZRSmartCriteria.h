#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The criteria of a smart group as its evaluation reads them: the rules and the
// subdivider settings of the group's active criteria (ZRLibraryContainer::
// activeCriteria: only enabled tag rows, with "Lowercase Tag" and "Lowercase
// Value"), read once per group and refresh so that the per-movie loop compares
// prepared values. The record itself is written by the smart playlist editor.
//
// A rule that is missing or not enabled is absent (nullopt). Numbers are read with
// the typed reads of the records (0 when missing or no number).
class ZRSmartCriteria {
public:
    // One row of the "Tags" rules.
    struct TagRule {
        QString lowercaseTag;
        QString lowercaseValue;
        // The value read as a number (0 when no number), for the actions that compare numbers.
        double number = 0;
        int action = 0;
        // Whether the action compares the values as numbers (codes 8 and 9).
        bool comparesNumbers() const { return action == 8 || action == 9; }
        // Where the movie facts of the evaluation hold the tag's value.
        qsizetype factIndex = -1;
    };
    // "Name", "Rating", "Time": an action and a value (the name's lower-cased,
    // the time's in seconds after its unit).
    struct NameRule {
        int action = 0;
        QString lowercaseValue;
    };
    struct NumberRule {
        int action = 0;
        double value = 0;
    };
    // "Relative Date" and "Relative Playback Date": the cutoff is now moved back
    // by the value in days (unit 0), months (unit 1) or years (any other unit).
    struct DateRule {
        int action = 0;
        ZRDate cutoff;
    };

    // The subdivider in force when several switches are set: the first of this
    // list that is set, then tags (boolean or values).
    enum class Subdivider {
        None,
        FirstLetter,
        Rating,
        DateAdded,
        LastPlaybackDate,
        Time,
        FileSize,
        LibraryFolder,
        Tags,
    };

    ZRSmartCriteria() = default;
    // The criteria as read now; "now" is the refresh's one date for the date rules.
    ZRSmartCriteria(const ZRDictionary& activeCriteria, const ZRDate& now);

    bool matchAny = false;
    QList<TagRule> tagRules;
    std::optional<NameRule> nameRule;
    std::optional<NumberRule> ratingRule;
    std::optional<NumberRule> timeRule;
    std::optional<DateRule> relativeDateRule;
    std::optional<DateRule> relativePlaybackDateRule;

    Subdivider subdivider = Subdivider::None;
    bool subdivideByBooleanTag = false;
    bool subdivideByRating = false;
    bool subdivideByLastPlaybackDate = false;
    // "Subdivider Tag" as stored (null when missing) and split into its levels
    // (";" separates the levels, each trimmed).
    QString subdividerTag;
    QStringList subdividerTagLevels;
    ZRValue subdividerSeparator;
    int subdividerThreshold = 0;
    int subdividerOthersBehavior = 0;

    // The lower-case tag names the subdivision reads values of ("?" excluded).
    QStringList subdividerTagKeys() const;
    // Whether a level uses boolean-tag mode (any tag a movie carries).
    bool usesBooleanTagsAtSomeLevel() const;
};
