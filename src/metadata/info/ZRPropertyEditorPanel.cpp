#include "metadata/info/ZRPropertyEditorPanel.h"

#include "app/ZRMainController.h"

ZRPropertyEditorPanel::ZRPropertyEditorPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
}

void ZRPropertyEditorPanel::reject()
{
    if (ZRMainController* controller = ZRMainController::defaultController(); controller && isVisible())
        controller->infoCancel(this);
    else
        QDialog::reject();
}
