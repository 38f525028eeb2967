/*
 * Carries signals from the handler to the event loop through one pipe for the process. The pipe is
 * global because a handler gets no object, and an open pipe also marks that an instance exists.
 * The handlers are installed last and removed first, while the pipe is open.
 */
#include "platform/ZRTerminationSignals.h"

#include "platform/ZRLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gPipe[2] = { -1, -1 };
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

void writeSignalNumber(int signalNumber)
{
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request; the write may fail harmlessly.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

ZRTerminationSignals::ZRTerminationSignals(QObject* parent)
    : QObject(parent)
{
    // A second instance stops here with no notifier, so its destructor leaves the first one's pipe
    // alone.
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ZRLog(QStringLiteral("cannot watch <termination signals>"));
        return;
    }
    m_notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZRTerminationSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = &writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

ZRTerminationSignals::~ZRTerminationSignals()
{
    if (!m_notifier)
        return;
    for (int signalNumber : kSignals)
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    // Lets a later instance make a new pipe.
    gPipe[0] = gPipe[1] = -1;
}

void ZRTerminationSignals::readPipe()
{
    unsigned char byte = 0;
    // The pipe doesn't block, so the loop ends once it is empty.
    while (::read(gPipe[0], &byte, 1) == 1)
        emit terminationRequested(byte);
}
