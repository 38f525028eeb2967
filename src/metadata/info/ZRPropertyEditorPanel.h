#pragma once

#include <QDialog>

// The info panel ("Meta"): an application-modal dialog. Closing it by the window's
// close button or Escape cancels the editor; Return in a field that does not take
// it confirms it through the default button.
// Still to come with the panel's key handling: every key press goes first to the
// controller (handlePopertyEditorKeyDown).
class ZRPropertyEditorPanel : public QDialog {
    Q_OBJECT
public:
    explicit ZRPropertyEditorPanel(QWidget* parent = nullptr);

    // Closing as the window's close button and Escape do: the editor's Cancel.
    void reject() override;
};
