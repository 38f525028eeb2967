/*
 * Builds the title and code pairs that the smart playlist editor's pop-ups offer, and moves codes
 * in and out of a QComboBox. A list goes into a pop-up through fill, after which select and
 * selectedCode work by the stored code and not by the row, so rows can be reordered or retitled
 * without changing what a saved code means. The same number has different meanings in different
 * lists (2 is "begins with" for a name, "is less than" for a rating), so a code is read only
 * together with its own list.
 */
#include "metadata/smarteditor/ZRSmartPlaylistChoices.h"

#include "platform/ZRLocalizedString.h"

#include <QComboBox>

using Item = ZRSmartPlaylistChoices::Item;

QList<Item> ZRSmartPlaylistChoices::tagActions()
{
    // Extends the name list, so a change to the text comparisons or their codes reaches the tag
    // rules as well.
    QList<Item> items = nameActions();
    items.append({ ZRLocalizedString("is less than"), 8 });
    items.append({ ZRLocalizedString("is greater than"), 9 });
    return items;
}

QList<Item> ZRSmartPlaylistChoices::nameActions()
{
    return { { ZRLocalizedString("is"), 0 }, { ZRLocalizedString("is not"), 1 },
        { ZRLocalizedString("begins with"), 2 }, { ZRLocalizedString("does not begin with"), 3 },
        { ZRLocalizedString("ends with"), 4 }, { ZRLocalizedString("does not end with"), 5 },
        { ZRLocalizedString("contains"), 6 }, { ZRLocalizedString("does not contain"), 7 } };
}

QList<Item> ZRSmartPlaylistChoices::ratingActions()
{
    return { { ZRLocalizedString("is"), 0 }, { ZRLocalizedString("is not"), 1 },
        { ZRLocalizedString("is less than"), 2 }, { ZRLocalizedString("is greater than"), 3 } };
}

QList<Item> ZRSmartPlaylistChoices::timeActions()
{
    // The first row has code 4, so here the row index cannot stand in for the code.
    return { { ZRLocalizedString("is at most"), 4 }, { ZRLocalizedString("is longer than"), 5 } };
}

QList<Item> ZRSmartPlaylistChoices::dateActions()
{
    return { { ZRLocalizedString("is in the last"), 4 }, { ZRLocalizedString("is not in the last"), 5 } };
}

QList<Item> ZRSmartPlaylistChoices::timeUnits()
{
    return { { ZRLocalizedString("seconds"), 0 }, { ZRLocalizedString("minutes"), 1 },
        { ZRLocalizedString("hours"), 2 } };
}

QList<Item> ZRSmartPlaylistChoices::dateUnits()
{
    return { { ZRLocalizedString("days"), 0 }, { ZRLocalizedString("months"), 1 }, { ZRLocalizedString("years"), 2 } };
}

QList<Item> ZRSmartPlaylistChoices::matchModes()
{
    return { { ZRLocalizedString("all"), 0 }, { ZRLocalizedString("any"), 1 } };
}

QList<Item> ZRSmartPlaylistChoices::subdivisionModes()
{
    // Rows and codes run in different orders: code 3 is "Tag Values" in row 1, while code 1 is
    // "Rating" in row 3.
    return { { ZRLocalizedString("Nothing"), 0 }, { ZRLocalizedString("Tag Values"), 3 },
        { ZRLocalizedString("Tags (Present or Not)"), 5 }, { ZRLocalizedString("Rating"), 1 },
        { ZRLocalizedString("Date Added"), 2 }, { ZRLocalizedString("Last Playback Date"), 6 },
        { ZRLocalizedString("First Letter"), 4 }, { ZRLocalizedString("Library Folder"), 7 },
        { ZRLocalizedString("Duration"), 8 }, { ZRLocalizedString("File Size"), 9 } };
}

QList<Item> ZRSmartPlaylistChoices::othersBehaviors()
{
    return { { ZRLocalizedString("gather them in \"Other\""), 0 },
        { ZRLocalizedString("show their movies in the playlist itself"), 1 }, { ZRLocalizedString("leave them out"), 2 } };
}

QList<Item> ZRSmartPlaylistChoices::thresholds()
{
    QList<Item> items { { ZRLocalizedString("no subgroup"), 0 } };
    // The size is its own code: 5 gives "subgroups of up to 5 movies" with code 5. A size that is
    // not listed, such as 7, has no row, and select falls back to "no subgroup".
    for (int size : { 1, 2, 3, 4, 5, 10, 20, 50 })
        items.append({ size == 1 ? ZRLocalizedString("subgroups of 1 movie")
                                 : ZRLocalizedString("subgroups of up to %1 movies").arg(size),
            size });
    return items;
}

QList<Item> ZRSmartPlaylistChoices::separators()
{
    return { { ZRLocalizedString("Semicolon (\";\")"), 0 } };
}

void ZRSmartPlaylistChoices::fill(QComboBox* popUp, const QList<Item>& items)
{
    popUp->clear();
    for (const Item& item : items)
        popUp->addItem(item.title, item.code);
}

void ZRSmartPlaylistChoices::select(QComboBox* popUp, int code)
{
    // findData answers -1 for an unknown code. The fallback to row 0 changes what is read back:
    // select with 0 on the date actions lands on "is in the last", and selectedCode then gives 4.
    const int index = popUp->findData(code);
    popUp->setCurrentIndex(index >= 0 ? index : 0);
}

int ZRSmartPlaylistChoices::selectedCode(const QComboBox* popUp)
{
    // A null or empty pop-up gives 0, which is also a real code in many lists, so a caller cannot
    // tell the two apart by the result.
    return popUp && popUp->currentIndex() >= 0 ? popUp->currentData().toInt() : 0;
}
