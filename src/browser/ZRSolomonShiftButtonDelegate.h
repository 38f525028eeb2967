#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the split handle asks of its delegate. An operation the delegate does not
// answer keeps the handle's own default (no answer: std::nullopt).
class ZRSolomonShiftButtonDelegate {
public:
    virtual ~ZRSolomonShiftButtonDelegate() = default;

    // The name the handle's user-defaults key is made with; a null string is the
    // handle's own name, no answer means no key (nothing is saved or read).
    virtual std::optional<QString> solomonShiftButtonAutoSaveName(const QWidget*) { return std::nullopt; }
    // The minimum widths of the two sides; a right minimum of 0 or less keeps the
    // right view's width and lets the window change instead.
    virtual std::optional<double> solomonShiftButtonLeftMinimumWidth(const QWidget*) { return std::nullopt; }
    virtual std::optional<double> solomonShiftButtonRightMinimumWidth(const QWidget*) { return std::nullopt; }
    // The right view changed its width during a drag.
    virtual void solomonShiftButtonDidResizeRightView(QWidget*) {}
};
