#pragma once

#include "kit/scopebar/LTRecessedPopUpButtonCell.h"
#include "kit/scopebar/ZRLTScopeButton.h"

#include <QMenu>

#include <memory>

// The pop-up button a collapsed scope-bar group becomes: its menu lists the
// group's items (checked while selected); its title is the selected item's, or
// "(None)" or "(Multiple)". It shows its recessed bezel while bordered (the group
// has a selection); a group of several selected items draws that bezel pressed
// (LTRecessedPopUpButtonCell).
class ZRLTScopePopUpButton : public ZRLTScopeButton {
    Q_OBJECT
public:
    explicit ZRLTScopePopUpButton(QWidget* parent = nullptr);
    ~ZRLTScopePopUpButton() override;

    QMenu* menu() const { return m_menu.get(); }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    // A cell of its own draws the bezel; owned.
    void setRecessedCell(std::unique_ptr<LTRecessedPopUpButtonCell> cell) { m_cell = std::move(cell); }
    const LTRecessedPopUpButtonCell* recessedCell() const { return m_cell.get(); }

    // Wide enough for the widest item of the menu.
    void sizeToFit();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<LTRecessedPopUpButtonCell> m_cell;
    bool m_bordered = false;
};
