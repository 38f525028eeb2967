#pragma once

#include "platform/values/ZRValue.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What a column's cells are and which delegate paints them.
enum class ZRTableCellKind {
    Text,     // a text, edited in place by a line editor
    MovieCell,// icon, name, playing mark and status bezel (ZRMovieCell)
    Rating,   // stars set by clicking and dragging (ZRRatingCell)
    CheckBox, // a check box whose value is 0 or 1
    PopUp,    // a pop-up button whose menu the controller fills; its value is the chosen item's index
    Choice,   // a pop-up button showing the title of the menu item its value indexes (no title item)
    Token,    // a list of strings shown and edited as tokens
};

// One item of a pop-up cell's menu.
struct ZRTableMenuItem {
    QString title;
    QImage image;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    ZRValue representedObject;

    static ZRTableMenuItem separatorItem()
    {
        ZRTableMenuItem item;
        item.separator = true;
        return item;
    }
};

// How one cell looks as it is painted now: the answer of the controller's
// tableViewWillDisplayCellForTableColumnRow, which the table model hands the
// delegates in one data() role (ZRTableCellAppearanceRole) together with the cell's
// value, so that painting a cell asks the controller once. Fields a table does
// not set keep their defaults: the palette's text colour, the view's font, natural
// alignment, no placeholder, no image.
struct ZRTableCellAppearance {
    ZRTableCellKind kind = ZRTableCellKind::Text; // from the column
    ZRValue objectValue;                          // the cell's value (filled by the model)

    QColor textColor;            // invalid: the palette's text colour
    std::optional<QFont> font;   // none: the view's font
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
    QString placeholder;         // shown in grey while the value is empty
    bool enabled = true;         // a disabled check box is not drawn at all

    // Movie cells.
    bool playing = false;
    QString status;
    int percentage = 0;
    bool canCancel = false;
    QImage image;

    // Rating cells: highlighted cells show the empty places; tint as ZRRatingCell's.
    bool highlighted = false;
    int tint = 0;

    // Pop-up and choice cells: the menu the pop-up shows when pressed; its value is
    // the index of the chosen item (a pop-up's first item is its title).
    QList<ZRTableMenuItem> menuItems;
};
Q_DECLARE_METATYPE(ZRTableCellAppearance)

// The model roles of the controller's tables beyond Qt's own.
enum ZRTableRole {
    // Header data: the column's identifier ("GroupListName", "Value", ...).
    ZRTableColumnIdentifierRole = Qt::UserRole,
    // The cell's value as the controller answers it (a ZRValue: string, number,
    // array of token strings).
    ZRTableObjectValueRole = Qt::UserRole + 1,
    // The cell's ZRTableCellAppearance with its value.
    ZRTableCellAppearanceRole = Qt::UserRole + 2,
};
