#pragma once

#include "metadata/info/ZRTagEditorTableView.h"

// The info panel's property table: the tag rows but the "Tags" row, drawn with a
// grid.
class ZRPropertyEditorTableView : public ZRTagEditorTableView {
    Q_OBJECT
public:
    explicit ZRPropertyEditorTableView(QWidget* parent = nullptr);
};
