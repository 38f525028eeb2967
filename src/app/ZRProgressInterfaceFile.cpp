// The interface file "Progress": the modal progress sheet over a window, with a
// status text, a bar and a Cancel button.

#include "app/ZRApplicationInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

QList<QObject*> ZRBuildProgressInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("progressPanel"));
    panel->setWindowTitle(ZRLocalizedString("Progress"));
    panel->resize(420, 104);
    auto* text = new QLabel(panel);
    text->setObjectName(QStringLiteral("progressText"));
    text->setTextFormat(Qt::PlainText);
    setFrame(text, QRect(20, 16, 380, 20), ZRViewFlexibleWidth);
    auto* bar = new QProgressBar(panel);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    setFrame(bar, QRect(20, 42, 380, 16), ZRViewFlexibleWidth);
    auto* cancel = new QPushButton(ZRLocalizedString("Cancel"), panel);
    cancel->setObjectName(QStringLiteral("progressCancelButton"));
    setFrame(cancel, QRect(310, 68, 90, 26), ZRViewFlexibleLeftMargin);
    // Cancelling ends the sheet; the task that showed it sees it gone.
    if (controller)
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller] { controller->hideProgressSheetIfVisible(); });
    else
        QObject::connect(cancel, &QPushButton::clicked, panel, &QDialog::reject);
    return { panel };
}
