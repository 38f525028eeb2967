#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the main thread. The handler only
// writes the signal's number into a pipe (the one thing a signal handler may safely
// do); a socket notifier on the pipe's other end wakes the event loop, which then
// emits terminationRequested. A signal that arrives while the event loop is blocked
// in a modal panel is delivered there too.
//
// One instance per process; making it installs the handlers, destroying it restores
// the default actions.
class ZRTerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit ZRTerminationSignals(QObject* parent = nullptr);
    ~ZRTerminationSignals() override;

    // Whether the handlers are installed (false when the pipe cannot be made).
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // The number of the signal that arrived (SIGTERM, SIGINT or SIGHUP).
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
