#pragma once

#include <QToolButton>

// The main window's toolbar buttons: a rounded bezel with a soft vertical
// gradient, darker while on or pressed, and the image (as a template) or the title
// in it. Bit 1 of the tag squares the left corners, bit 2 the right ones, for
// buttons that touch. They take the first click even in an inactive window.
class ZRToolbarButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)
public:
    explicit ZRToolbarButton(QWidget* parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; update(); }
    virtual bool hasBlackInterface() const { return false; }
    // Checked and checkable (the button shows its state).
    virtual bool isOn() const { return isCheckable() && isChecked(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawContentInRect(QPainter& painter, const QRectF& rect);
    void drawTitleInRect(QPainter& painter, const QRectF& rect, bool on);

private:
    int m_tag = 0;
};
