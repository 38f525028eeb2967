#pragma once

#include <QDialog>

// The info panel ("Meta"): an application-modal dialog. Closing it by the window's
// close button or Escape cancels the editor; Return in a field that does not take
// it confirms it through the default button.
//
// While it shows, every key press aimed at it goes first to the controller
// (handlePopertyEditorKeyDown), before the focused control and before Qt's focus
// chain takes Tab; only a key the controller leaves is handled as usual.
class ZRPropertyEditorPanel : public QDialog {
    Q_OBJECT
public:
    explicit ZRPropertyEditorPanel(QWidget* parent = nullptr);
    ~ZRPropertyEditorPanel() override;

    // Closing as the window's close button and Escape do: the editor's Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool m_filtersKeys = false;
};
