/*
 * Builds the dedicated player window and the time panel as widget trees in code, and registers
 * both builders under the names they are looked up by. Each builder casts the owner to the main
 * controller and wires the controls to it; with another owner, or null, the same widgets are built
 * but left unconnected. The returned list holds just the top-level window, since the other widgets
 * belong to it through their Qt parents.
 */
#include "playback/ZRPlaybackInterfaceFiles.h"

#include "app/ZRMainController.h"
#include "kit/controls/ZRLinkTextField.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlayerContainerView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kFooterHeight = 23;
}

QList<QObject*> ZRBuildDedicatedPlayerInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* window = new ZRDedicatedPlayerWindow;
    window->setWindowTitle(QStringLiteral("Movra"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dedicatedPlayerContentView"));
    window->setCentralWidget(content);
    // The footer's height is added to the movie view's default and minimum sizes, so that the
    // container above it gets exactly those sizes.
    const QSize size(ZRMovieView::defaultSize().width(), ZRMovieView::defaultSize().height() + kFooterHeight);
    window->resize(size);
    window->layout()->activate();
    // The frames below are worked out for a parent of exactly this size, so the content view must
    // have it before they are set.
    content->setGeometry(QRect(QPoint(), size));
    window->setMinimumSize(ZRMovieView::minimumSize().width(), ZRMovieView::minimumSize().height() + kFooterHeight);

    auto* container = new ZRPlayerContainerView(content);
    container->setObjectName(QStringLiteral("dedicatedPlayerContainer"));
    // The container takes up all growth in height; the footer keeps its 23 points and, with its
    // flexible top margin, stays at the bottom edge.
    setFrame(container, QRect(0, 0, size.width(), size.height() - kFooterHeight), ZRViewFlexibleWidth | ZRViewFlexibleHeight);
    window->setPlayerContainer(container);

    auto* footer = new ZRPlayerWindowFooterView(content);
    footer->setObjectName(QStringLiteral("dedicatedPlayerFooter"));
    setFrame(footer, QRect(0, size.height() - kFooterHeight, size.width(), kFooterHeight),
        ZRViewFlexibleWidth | ZRViewFlexibleTopMargin);
    auto* status = new ZRLinkTextField(footer);
    status->setObjectName(QStringLiteral("dedicatedPlayerStatusField"));
    // 2 points above and 19 for the field leave 2 below in the footer's 23.
    setFrame(status, QRect(10, 2, size.width() - 20, 19), ZRViewFlexibleWidth);
    if (controller)
        status->setDelegate(controller);
    window->setStatusField(status);
    window->updateCanVanishFrame();
    return { window };
}

QList<QObject*> ZRBuildTimeInterfaceFile(ZRInterfaceFileOwner* owner)
{
    auto* controller = dynamic_cast<ZRMainController*>(owner);
    auto* panel = new QDialog;
    panel->setObjectName(QStringLiteral("goToTimeWindow"));
    panel->setWindowTitle(ZRLocalizedString("Jump to Time"));
    panel->setFixedSize(260, 90);
    auto* field = new QLineEdit(panel);
    field->setObjectName(QStringLiteral("goToTimeField"));
    field->setGeometry(20, 16, 220, 24);
    auto* cancel = new QPushButton(ZRLocalizedString("Cancel"), panel);
    cancel->setProperty("tag", -1);
    cancel->setGeometry(60, 52, 85, 26);
    auto* jump = new QPushButton(ZRLocalizedString("Jump"), panel);
    jump->setProperty("tag", 0);
    jump->setDefault(true);
    // Both this button and the field end at x = 240, leaving a margin of 20 in the fixed width of
    // 260.
    jump->setGeometry(155, 52, 85, 26);
    // Each button passes itself to the same method, so its tag can tell confirming from
    // cancelling. With the controller as context object, Qt drops the connections when it is
    // destroyed.
    if (controller) {
        QObject::connect(cancel, &QPushButton::clicked, controller, [controller, cancel] { controller->goToTime(cancel); });
        QObject::connect(jump, &QPushButton::clicked, controller, [controller, jump] { controller->goToTime(jump); });
    }
    return { panel };
}

void ZRRegisterPlaybackInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("DedicatedPlayer"), &ZRBuildDedicatedPlayerInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Time"), &ZRBuildTimeInterfaceFile);
}
