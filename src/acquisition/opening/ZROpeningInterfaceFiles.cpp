/*
 * Builds the Open URL panel in code and registers its builder under the name "URL", with the
 * buttons and the dialog's rejection wired to the main controller that owns it.
 */
#include "acquisition/opening/ZROpeningInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

QList<QObject*> ZRBuildURLInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // Null when the owner is no main controller; the panel is then built all the same, with its
    // buttons unconnected.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("openURLPanel"));
    panel->setWindowTitle(ZRLocalizedString("Open URL"));
    panel->setMinimumSize(360, 180);
    // The child frames below are laid out for this size: the Open button ends at 350 + 90 = 440,
    // which leaves a margin of 20 on the right.
    setFrameSize(panel, QSize(460, 220));
    auto* label = new QLabel(ZRLocalizedString("Enter the addresses of the movies to open, one per line:"), panel);
    setFrame(label, QRect(20, 14, 420, 20), ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin);
    auto* text = new QPlainTextEdit(panel);
    text->setObjectName(QStringLiteral("openURLTextView"));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the buttons instead of being typed into the addresses.
    text->setTabChangesFocus(true);
    setFrame(text, QRect(20, 40, 420, 124), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    auto* cancel = new QPushButton(ZRLocalizedString("Cancel"), panel);
    setFrame(cancel, QRect(250, 178, 90, 28), ZRViewFlexibleLeftMargin | ZRViewFlexibleTopMargin);
    auto* open = new QPushButton(ZRLocalizedString("Open"), panel);
    open->setObjectName(QStringLiteral("openURLOKButton"));
    open->setDefault(true);
    setFrame(open, QRect(350, 178, 90, 28), ZRViewFlexibleLeftMargin | ZRViewFlexibleTopMargin);
    if (controller) {
        QObject::connect(open, &QPushButton::clicked, controller, [controller, open] { controller->openURLOK(open); });
        QObject::connect(
            cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->openURLCancel(cancel); });
        // Escape and the window's close button cancel too.
        QObject::connect(panel, &QDialog::rejected, controller, [controller, panel] { controller->openURLCancel(panel); });
    }
    // Only the panel is returned, since the label, text area and buttons are its children and are
    // deleted with it.
    return { panel };
}

void ZRRegisterOpeningInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("URL"), &ZRBuildURLInterfaceFile);
}
