#pragma once

#include <QDialog>

// The smart playlist editor ("Smart"): an application-modal dialog run in a modal
// loop of its own; it ends accepted by OK and rejected by Cancel. Closing it by the
// window's close button or Escape is the editor's Cancel; Return outside the rule
// table's cells is OK, the default button.
class ZRSmartPlaylistPanel : public QDialog {
    Q_OBJECT
public:
    explicit ZRSmartPlaylistPanel(QWidget* parent = nullptr);

    // Ends the modal run: confirmed (OK) or aborted (Cancel). The panel hides.
    void endModalRun(bool confirmed) { QDialog::done(confirmed ? Accepted : Rejected); }

    void reject() override;
};
