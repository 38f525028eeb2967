#pragma once

#include <functional>

class QAbstractButton;
class QMessageBox;

// Runs the alert modally and answers the button that was clicked (null when it
// was closed without one). Main thread only.
QAbstractButton* runModal(QMessageBox& alert);

// Tests answer alerts for the user: the runner gets every alert that runModal
// would run. An empty runner restores running them; answers the previous runner.
using ZRModalAlertRunner = std::function<QAbstractButton*(QMessageBox& alert)>;
ZRModalAlertRunner setModalAlertRunner(ZRModalAlertRunner runner);
