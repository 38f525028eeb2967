/*
 * Asks the two modal questions of a deletion and turns the button clicked into an enum answer.
 * Both functions run their box through runModal and compare the returned button with the pointers
 * kept from addButton, so neither a button's text nor its role decides the result. No state is
 * kept between the two; acting on an answer is left to the caller.
 */
#include "app/deleting/ZRDeletionAlerts.h"

#include "foundation/gui/ZRAlertExtensions.h"
#include "platform/ZRLocalizedString.h"

#include <QMessageBox>
#include <QPushButton>

ZRDeletionAlerts::ConfirmationAnswer ZRDeletionAlerts::askConfirmation(
    const ZRDeletionPlan::ConfirmationAlert& texts, QWidget* parent)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setWindowTitle(texts.title);
    alert.setText(texts.title);
    alert.setInformativeText(texts.text);
    QPushButton* confirm = alert.addButton(texts.confirmButton, QMessageBox::AcceptRole);
    QPushButton* always = alert.addButton(texts.alwaysButton, QMessageBox::ActionRole);
    QPushButton* cancel = alert.addButton(ZRLocalizedString("Cancel"), QMessageBox::RejectRole);
    alert.setDefaultButton(confirm);
    alert.setEscapeButton(cancel);
    QAbstractButton* clicked = runModal(alert);
    if (clicked == confirm)
        return ConfirmationAnswer::Confirm;
    if (clicked == always)
        return ConfirmationAnswer::ConfirmAlways;
    // Whatever is not one of the two agreeing buttons, a null result included, ends here, so an
    // unclear answer removes nothing.
    return ConfirmationAnswer::Cancel;
}

ZRDeletionAlerts::TrashAnswer ZRDeletionAlerts::askTrashQuestion(
    const QString& namesList, bool offerCancel, QWidget* parent)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Question);
    const QString title = ZRLocalizedString("Move Files to Trash?");
    alert.setWindowTitle(title);
    alert.setText(title);
    // The names are put in after the lookup, so the key stays the same text whatever files are
    // listed.
    alert.setInformativeText(
        ZRLocalizedString("Movra is currently configured to keep your library folder organized. The following movie "
                          "files that are about to be removed from your library are located inside said library "
                          "folder:\n\n%@\n\nDo you want to move them to the Trash?")
            .replace(QLatin1String("%@"), namesList));
    QPushButton* trash = alert.addButton(ZRLocalizedString("Move Files to Trash"), QMessageBox::AcceptRole);
    QPushButton* cancel = offerCancel ? alert.addButton(ZRLocalizedString("Cancel"), QMessageBox::RejectRole) : nullptr;
    // When there is no Cancel, this button takes over the reject role and, below, the escape key,
    // so the box has one escape answer in both forms.
    QPushButton* keep = alert.addButton(ZRLocalizedString("Keep Files"), offerCancel ? QMessageBox::ActionRole : QMessageBox::RejectRole);
    alert.setDefaultButton(trash);
    alert.setEscapeButton(cancel ? cancel : keep);
    QAbstractButton* clicked = runModal(alert);
    if (clicked == trash)
        return TrashAnswer::MoveToTrash;
    // With no Cancel button, any result other than the Trash button means keeping the files.
    if (clicked == keep || !cancel)
        return TrashAnswer::KeepFiles;
    return TrashAnswer::Cancel;
}
