#pragma once

#include "browser/tiles/ZRPreviewView.h"

// The one-line tile of a subgroup: its name, the number of its items in a small
// bezel and a highlight while the pointer is over it; a click opens the subgroup.
class ZRGroupPreviewView : public ZRPreviewView {
    Q_OBJECT
public:
    explicit ZRGroupPreviewView(const ZRValue& item = ZRValue(), QWidget* parent = nullptr);

    bool isHovering() const { return m_isHovering; }
    void setCanHover(bool canHover) override;
    // The count of the subgroup's items, or none (a zero shows only with "Show Zero
    // Item Counts" and never with "Item Count Mode" 1).
    QString status() const;
    // Follows the movie tiles' click setting only with "Subgroup Single-Click
    // Behavior: Inherit Preview Behavior"; else a click always opens.
    int singleClickBehavior() const override;
    std::function<void()> clickAction() const override;
    QRectF textFrameForFrame(const QRectF& frame) const;
    void drawPreviewViewContentWithBounds(QPainter& painter, const QRectF& bounds) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateHovering(bool inside);

    bool m_isHovering = false;
};
