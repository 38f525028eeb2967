#include "kit/scopebar/ZRLTAdaptiveScopeBar.h"

#include "app/ZRMainController.h"
#include "kit/controls/ZRShadowedTextField.h"

namespace {
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, alpha); }
QColor white(double level) { return QColor::fromRgbF(level, level, level); }
} // namespace

bool ZRLTAdaptiveScopeBar::isMainWindowScopeBar() const
{
    bool isMain = false;
    hasBlackInterfaceInMainWindow(&isMain);
    return isMain;
}

bool ZRLTAdaptiveScopeBar::hasBlackInterfaceInMainWindow(bool* isMain) const
{
    const QWidget* window = this->window();
    const bool inMainWindow = window && window != this && window->inherits("ZRMainWindow");
    if (isMain)
        *isMain = inMainWindow;
    // Only the main window has a delegate that answers, the controller.
    ZRMainController* controller = ZRMainController::defaultController();
    return inMainWindow && controller && controller->mainWindow() == window && controller->hasBlackInterface();
}

ZRLTAdaptiveScopeBar::Look ZRLTAdaptiveScopeBar::look() const
{
    bool isMain = false;
    if (hasBlackInterfaceInMainWindow(&isMain))
        return Look::Black;
    return isMain ? Look::MainWindow : Look::OtherWindow;
}

bool ZRLTAdaptiveScopeBar::smartResizeEnabled() const
{
    return isMainWindowScopeBar() && ZRLTScopeBar::smartResizeEnabled();
}

double ZRLTAdaptiveScopeBar::horizontalInset() const
{
    return isMainWindowScopeBar() ? 8 : 19;
}

QLabel* ZRLTAdaptiveScopeBar::labelFieldWithFrame(const QRect& frame)
{
    auto* label = new ZRShadowedTextField(this);
    label->setTag(1);
    label->setGeometry(frame);
    return label;
}

QColor ZRLTAdaptiveScopeBar::gradientTopColor() const
{
    switch (look()) {
    case Look::Black:
        return white(0.58);
    case Look::MainWindow:
        return white(1.0);
    case Look::OtherWindow:
        break;
    }
    return white(0.93);
}

QColor ZRLTAdaptiveScopeBar::gradientBottomColor() const
{
    switch (look()) {
    case Look::Black:
        return white(0.38);
    case Look::MainWindow:
        return white(0.85);
    case Look::OtherWindow:
        break;
    }
    return white(0.8);
}

QColor ZRLTAdaptiveScopeBar::borderColor() const
{
    return black(look() == Look::Black ? 0.7 : 0.2);
}

QColor ZRLTAdaptiveScopeBar::separatorColor() const
{
    return black(look() == Look::Black ? 0.3 : 0.2);
}

QColor ZRLTAdaptiveScopeBar::labelColor() const
{
    return black(look() == Look::Black ? 0.58 : 0.35);
}
