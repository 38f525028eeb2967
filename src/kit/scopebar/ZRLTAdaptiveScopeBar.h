#pragma once

#include "kit/scopebar/ZRLTScopeBar.h"

// A scope bar that follows the window it sits in: the application's main window
// (a ZRMainWindow), lighter or, with the black interface, darker; or any other
// window, such as a menu, where it has wider insets and no smart resizing. Its
// labels are shadowed text fields with the bottom white shadow.
//
// The black interface is asked of the window's delegate (the application
// controller for the main window) on every call, so a redraw after a change of the
// interface takes the new colours.
class ZRLTAdaptiveScopeBar : public ZRLTScopeBar {
    Q_OBJECT
public:
    using ZRLTScopeBar::ZRLTScopeBar;

    // Whether the window's delegate answers that the black interface is on;
    // optionally hands out whether the bar is in the main window.
    bool hasBlackInterfaceInMainWindow(bool* isMain = nullptr) const;
    bool isMainWindowScopeBar() const;

    bool smartResizeEnabled() const override;
    double horizontalInset() const override;
    double fontSize() const override { return 11; }
    QLabel* labelFieldWithFrame(const QRect& frame) override;
    QColor gradientTopColor() const override;
    QColor gradientBottomColor() const override;
    QColor borderColor() const override;
    QColor separatorColor() const override;
    QColor labelColor() const override;

private:
    // The colours of one look: the black interface, the main window, any other.
    struct Colors {
        QColor gradientTop;
        QColor gradientBottom;
        QColor border;
        QColor separator;
        QColor label;
    };
    const Colors& colors() const;
};
