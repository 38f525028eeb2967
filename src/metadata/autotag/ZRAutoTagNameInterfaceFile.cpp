/*
 * Builds the new-name sheet in code and registers the builder under the name by which the
 * controller loads it. The builder creates the controls with fixed frames and resizing masks,
 * names them, and connects the buttons to the controller. The buttons do not close the dialog
 * themselves; the controller's handlers hide it. Registration has to come before the first load of
 * "AutoTagName".
 */
#include "metadata/autotag/ZRAutoTagNameInterfaceFile.h"

#include "app/ZRMainController.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The object name given here is the one setAutoTagOutlet compares, so both have to change
// together.
template <class T>
T* make(QWidget* parent, const char* name, const QRect& frame, ZRAutoresizingMask mask)
{
    auto* view = new T(parent);
    view->setObjectName(QString::fromLatin1(name));
    setFrame(view, frame, mask);
    return view;
}

} // namespace

QList<QObject*> ZRBuildAutoTagNameInterfaceFile(ZRInterfaceFileOwner* owner)
{
    // Null for an owner that is no main controller; the panel is then built without connections.
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    // Created without a parent; promptForNewAutoTagNameForName puts it on the info window before
    // showing it.
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("infoAutoTagNewNamePanel"));
    panel->setWindowTitle(ZRLocalizedString("Search Again"));
    panel->resize(420, 170);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);

    const ZRAutoresizingMask acrossTop = ZRViewFlexibleWidth | ZRViewFlexibleBottomMargin;
    make<QLineEdit>(panel, "infoAutoTagNewNameField", QRect(20, 18, 380, 24), acrossTop);
    auto* explanation
        = make<QLabel>(panel, "infoAutoTagNewNameExplanationField", QRect(20, 50, 380, 48), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = explanation->font();
    // Scales the default size, so a font of 13 points becomes 11.
    small.setPointSizeF(small.pointSizeF() * 11 / 13);
    explanation->setFont(small);
    auto* adopt = make<QCheckBox>(panel, "infoAutoTagNewNameAdoptSwitch", QRect(20, 102, 380, 22),
        ZRViewFlexibleWidth | ZRViewFlexibleTopMargin);
    adopt->setText(ZRLocalizedString("Use this name for the movie"));

    const ZRAutoresizingMask atBottomRight = ZRViewFlexibleTopMargin | ZRViewFlexibleLeftMargin;
    auto* cancel = make<QPushButton>(panel, "infoAutoTagNewNameCancelButton", QRect(214, 132, 90, 28), atBottomRight);
    cancel->setText(ZRLocalizedString("Cancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Cancel would then take the
    // Return key while it has the focus. Return is to mean Search.
    cancel->setAutoDefault(false);
    auto* ok = make<QPushButton>(panel, "infoAutoTagNewNameOKButton", QRect(310, 132, 90, 28), atBottomRight);
    ok->setText(ZRLocalizedString("Search"));
    ok->setDefault(true);
    if (controller) {
        QObject::connect(ok, &QPushButton::clicked, controller, [controller, ok] { controller->infoAutoTagNewNameOK(ok); });
        QObject::connect(cancel, &QPushButton::clicked, controller,
            [controller, cancel] { controller->infoAutoTagNewNameCancel(cancel); });
        // Escape and the close button are Cancel.
        QObject::connect(panel, &QDialog::rejected, controller, [controller] { controller->infoAutoTagNewNameCancel(nullptr); });
    }
    return { panel };
}

void ZRRegisterAutoTagInterfaceFile()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("AutoTagName"), &ZRBuildAutoTagNameInterfaceFile);
}
