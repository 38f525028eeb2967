/*
 * Passes each modal alert to a replaceable runner kept in one function-local static, or runs the
 * alert's own event loop when that runner is empty.
 */
#include "foundation/gui/ZRAlertExtensions.h"

#include <QMessageBox>

namespace {
ZRModalAlertRunner& modalAlertRunner()
{
    static ZRModalAlertRunner runner;
    return runner;
}
} // namespace

QAbstractButton* runModal(QMessageBox& alert)
{
    if (modalAlertRunner())
        return modalAlertRunner()(alert);
    alert.exec();
    return alert.clickedButton();
}

ZRModalAlertRunner setModalAlertRunner(ZRModalAlertRunner runner)
{
    ZRModalAlertRunner previous = std::move(modalAlertRunner());
    modalAlertRunner() = std::move(runner);
    return previous;
}
