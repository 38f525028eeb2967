#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"

#include "app/ZRMainController.h"

ZRSmartPlaylistPanel::ZRSmartPlaylistPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    // The zoom button takes the frame the controller, the panel's delegate, gives.
    ZRMainController::addFrameTracker(this);
}

void ZRSmartPlaylistPanel::reject()
{
    if (ZRMainController* controller = ZRMainController::defaultController(); controller && isVisible())
        controller->smartPlaylistCancel(this);
    else
        QDialog::reject();
}
