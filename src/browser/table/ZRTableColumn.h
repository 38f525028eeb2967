#pragma once

#include "browser/table/ZRTableCellAppearance.h"

#include <QString>

// One column of a table whose data source is the application controller: its
// identifier (what the controller's table operations are asked with), its header
// title, the kind of its cells and its widths (0: no bound). The interface file
// that builds the table sets its columns.
struct ZRTableColumn {
    QString identifier;
    QString title;
    ZRTableCellKind kind = ZRTableCellKind::Text;
    int width = 100;
    int minimumWidth = 0;
    int maximumWidth = 0;
};
