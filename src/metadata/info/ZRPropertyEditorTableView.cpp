/*
 * Builds the tag table with Qt's cell grid switched on.
 */
#include "metadata/info/ZRPropertyEditorTableView.h"

ZRPropertyEditorTableView::ZRPropertyEditorTableView(QWidget* parent)
    : ZRTagEditorTableView(parent)
{
    setShowGrid(true);
}
