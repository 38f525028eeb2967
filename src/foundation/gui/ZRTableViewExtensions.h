#pragma once

class QAbstractItemView;

// Selects exactly that row (the selection is replaced) and scrolls it into view; a
// negative row changes nothing.
void selectAndRevealRow(QAbstractItemView* table, int row);
