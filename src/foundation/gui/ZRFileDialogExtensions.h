#pragma once

#include <functional>

class QFileDialog;

// Runs the file dialog modally and answers its result (QDialog::Accepted or
// Rejected); the chosen paths are then the dialog's selectedFiles(). Main thread
// only.
int runModal(QFileDialog& panel);

// Tests answer file dialogs for the user: the runner gets every dialog that
// runModal would run, set up as the user would see it, and answers its result.
// An empty runner restores running them; answers the previous runner.
using ZRModalFileDialogRunner = std::function<int(QFileDialog& panel)>;
ZRModalFileDialogRunner setModalFileDialogRunner(ZRModalFileDialogRunner runner);
