#pragma once

#include <QLineEdit>

#include <functional>

// A search field that follows the main window's black interface: white text on a
// dark translucent plate while the interface is black, black text on a faint
// shade (or, drawn flat, on nothing) otherwise. Qt has no cells: the field draws
// its own plate and then lets the line edit draw text, placeholder and cursor.
//
// The interface delegate answers whether the interface is black (the controller's
// hasBlackInterface, say); without one the field takes the black look.
class ZRAdaptiveSearchFieldCell : public QLineEdit {
    Q_OBJECT
public:
    explicit ZRAdaptiveSearchFieldCell(QWidget* parent = nullptr);

    std::function<bool()> interfaceDelegate() const { return m_interfaceDelegate; }
    void setInterfaceDelegate(std::function<bool()> hasBlackInterface);

    bool hasBlackInterface() const;
    // White with the black interface, else black. A change of the interface gives
    // the text being typed the new colour at once.
    QColor textColor();
    // The plate behind the text.
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors(bool blackInterface);

    std::function<bool()> m_interfaceDelegate;
    bool m_hadBlackInterface = false;
    QAction* m_searchIcon = nullptr;
};
