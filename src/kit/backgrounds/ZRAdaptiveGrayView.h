#pragma once

#include "kit/backgrounds/ZRGrayView.h"

#include <functional>

// A grey view that draws dark whenever its interface delegate says the interface
// is black, and otherwise as a grey view does.
class ZRAdaptiveGrayView : public ZRGrayView {
    Q_OBJECT
public:
    explicit ZRAdaptiveGrayView(QWidget* parent = nullptr);

    // Answers whether the interface is black (the main window's hasBlackInterface,
    // for instance); none by default.
    std::function<bool()> interfaceDelegate() const { return m_interfaceDelegate; }
    void setInterfaceDelegate(std::function<bool()> hasBlackInterface)
    {
        m_interfaceDelegate = std::move(hasBlackInterface);
    }

    bool isDark() const override;

private:
    std::function<bool()> m_interfaceDelegate;
};
