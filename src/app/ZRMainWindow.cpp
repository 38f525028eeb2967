#include "app/ZRMainWindow.h"

#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"

ZRMainWindow::ZRMainWindow(QWidget* parent)
    : ZRPlayerWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
}

ZRMainWindow::~ZRMainWindow() = default;

void ZRMainWindow::makeKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    if (fadeIn && !isVisible())
        windowAlphaValueAnimationManager()->setAlphaValue(0);
    show();
    raise();
    activateWindow();
    appearRegardless(this, true, fadeIn, 1.0f, true);
}

void ZRMainWindow::fadeOutAndClose()
{
    vanishRegardless(this, true, true, 0, true, false);
    close();
}
