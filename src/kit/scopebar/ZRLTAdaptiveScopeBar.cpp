/*
 * Picks the inset, the resizing rule and the colours of a scope bar from the window that holds it.
 * These answers all go through hasBlackInterfaceInMainWindow, which looks the window up on every
 * call, so nothing has to be refreshed when the bar moves to another window. The colour hooks
 * share colors(), which chooses one of three fixed sets.
 */
#include "kit/scopebar/ZRLTAdaptiveScopeBar.h"

#include "app/ZRMainController.h"
#include "kit/controls/ZRShadowedTextField.h"

namespace {
QColor blackWithAlpha(double alpha) { return QColor::fromRgbF(0, 0, 0, alpha); }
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
    // window() returns the bar itself while it sits in no other window. inherits() compares class
    // names, so the window's header is not needed here.
    const QWidget* window = this->window();
    const bool inMainWindow = window && window != this && window->inherits("ZRMainWindow");
    // Handed out before the controller is asked, so it holds even without one.
    if (isMain)
        *isMain = inMainWindow;
    // Only the main window has a delegate that answers, the controller.
    ZRMainController* controller = ZRMainController::defaultController();
    return inMainWindow && controller && controller->mainWindow() == window && controller->hasBlackInterface();
}

bool ZRLTAdaptiveScopeBar::smartResizeEnabled() const
{
    // Both must hold: outside the main window the base flag has no effect, and minimumWidth
    // reports the full width.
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

const ZRLTAdaptiveScopeBar::Colors& ZRLTAdaptiveScopeBar::colors() const
{
    // top, bottom, border, separator, label
    static const Colors black { white(0.58), white(0.38), blackWithAlpha(0.7), blackWithAlpha(0.3), blackWithAlpha(0.58) };
    static const Colors mainWindow { white(1.0), white(0.85), blackWithAlpha(0.2), blackWithAlpha(0.2), blackWithAlpha(0.35) };
    static const Colors otherWindow { white(0.93), white(0.8), blackWithAlpha(0.2), blackWithAlpha(0.2), blackWithAlpha(0.35) };
    bool isMain = false;
    // The one call also fills isMain, which then decides between the two light sets.
    if (hasBlackInterfaceInMainWindow(&isMain))
        return black;
    return isMain ? mainWindow : otherWindow;
}

QColor ZRLTAdaptiveScopeBar::gradientTopColor() const { return colors().gradientTop; }
QColor ZRLTAdaptiveScopeBar::gradientBottomColor() const { return colors().gradientBottom; }
QColor ZRLTAdaptiveScopeBar::borderColor() const { return colors().border; }
QColor ZRLTAdaptiveScopeBar::separatorColor() const { return colors().separator; }
QColor ZRLTAdaptiveScopeBar::labelColor() const { return colors().label; }
