/*
 * Paints a check box cell through the shared table delegate, with any nonzero value shown as
 * ticked; a disabled cell stays blank unless the user default asks for it.
 */
#include "metadata/info/ZRInvisibleButtonCell.h"

#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "platform/values/ZRUserDefaults.h"

void ZRInvisibleButtonCell::drawWithFrameInView(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell)
{
    if (cell.enabled
        || ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Show All Tag Editor Checkboxes")))
        ZRTableCellDelegate::drawCheckBox(painter, option, cell.objectValue.intValue() != 0, cell.enabled);
}
