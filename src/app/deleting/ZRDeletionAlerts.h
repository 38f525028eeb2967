#pragma once

#include "app/deleting/ZRDeletionPlan.h"

class QWidget;

// The alerts of a deletion, as QMessageBoxes run through runModal (tests answer
// them with setModalAlertRunner). Cancel is the escape answer wherever offered;
// an alert closed without an answer counts as its escape answer.
class ZRDeletionAlerts {
public:
    enum class ConfirmationAnswer { Confirm, ConfirmAlways, Cancel };
    static ConfirmationAnswer askConfirmation(const ZRDeletionPlan::ConfirmationAlert& alert, QWidget* parent);

    // "Move Files to Trash?" listing the files; without Cancel, closing the alert
    // keeps the files (nothing goes to the Trash unasked).
    enum class TrashAnswer { MoveToTrash, KeepFiles, Cancel };
    static TrashAnswer askTrashQuestion(const QString& namesList, bool offerCancel, QWidget* parent);
};
