/*
 * Sends modal file dialogs through one replaceable runner shared by the whole process, or through
 * QFileDialog::exec while that runner is empty; a caller that swaps it gets the former one back to
 * restore later.
 */
#include "foundation/gui/ZRFileDialogExtensions.h"

#include <QFileDialog>

namespace {
ZRModalFileDialogRunner& modalFileDialogRunner()
{
    static ZRModalFileDialogRunner runner;
    return runner;
}
} // namespace

int runModal(QFileDialog& panel)
{
    if (modalFileDialogRunner())
        return modalFileDialogRunner()(panel);
    return panel.exec();
}

ZRModalFileDialogRunner setModalFileDialogRunner(ZRModalFileDialogRunner runner)
{
    ZRModalFileDialogRunner previous = std::move(modalFileDialogRunner());
    modalFileDialogRunner() = std::move(runner);
    return previous;
}
