#pragma once

class QPainter;
class QStyleOptionViewItem;
struct ZRTableCellAppearance;

// The "Enabled" check boxes of the info panel's tag tables: a check box that ticking
// cannot change (a row every movie agrees on, with one movie edited or an
// undisablable row) is not drawn, unless the user default "Show All Tag Editor
// Checkboxes" is on; then it shows dimmed.
class ZRInvisibleButtonCell {
public:
    ZRInvisibleButtonCell() = delete;

    static void drawWithFrameInView(QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell);
};
