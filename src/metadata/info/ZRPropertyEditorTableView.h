#pragma once

#include "metadata/info/ZRTagEditorTableView.h"

// The info panel's property table: the tag rows but the "Tags" row, drawn with
// vertical grid lines (the "Tags" table, like every click-to-edit table, draws
// none).
class ZRPropertyEditorTableView : public ZRTagEditorTableView {
    Q_OBJECT
public:
    using ZRTagEditorTableView::ZRTagEditorTableView;

    bool drawsVerticalGridline() const override { return true; }
};
