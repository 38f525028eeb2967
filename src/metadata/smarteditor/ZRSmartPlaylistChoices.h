#pragma once

#include <QList>
#include <QString>

class QComboBox;

// The items of the smart playlist editor's pop-ups: a localized title and the code
// the item stands for. The codes are what the smart-group evaluation reads
// (docs/smart-groups.md), so the pop-ups keep them as their items' data and the
// records store them; the titles are ours.
class ZRSmartPlaylistChoices {
public:
    struct Item {
        QString title;
        int code = 0;
    };

    // Tag rules: 0 is ... 7 does not contain, 8 is less than, 9 is greater than.
    static QList<Item> tagActions();
    // The name criterion: the text comparisons of the tag rules (0 to 7).
    static QList<Item> nameActions();
    // The rating: 0 is, 1 is not, 2 is less than, 3 is greater than.
    static QList<Item> ratingActions();
    // The duration: 4 at most, 5 longer than.
    static QList<Item> timeActions();
    // The date added and the last playback: 4 within the last, 5 before the last.
    static QList<Item> dateActions();
    // 0 seconds, 1 minutes, 2 hours.
    static QList<Item> timeUnits();
    // 0 days, 1 months, 2 years.
    static QList<Item> dateUnits();
    // Index 0 every criterion must hold, index 1 one suffices.
    static QList<Item> matchModes();
    // The subdivision modes in the order the pop-up lists them (codes 0 to 9).
    static QList<Item> subdivisionModes();
    // What becomes of small subgroups: 0 gathered in "Other", 1 shown in the
    // playlist itself, 2 left out.
    static QList<Item> othersBehaviors();
    // The size up to which a subgroup counts as small (0: none is).
    static QList<Item> thresholds();
    // The separators of a tag value's components (one: ";").
    static QList<Item> separators();

    // Fills the pop-up with the items, each keeping its code as its data.
    static void fill(QComboBox* popUp, const QList<Item>& items);
    // Selects the item of the code; the first item when none has it.
    static void select(QComboBox* popUp, int code);
    // The code of the selected item (0 without a selection).
    static int selectedCode(const QComboBox* popUp);
};
