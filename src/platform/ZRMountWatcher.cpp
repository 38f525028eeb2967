/*
 * Holds the mount points of the last reading and compares them with a new one when the kernel
 * signals.
 */
#include "platform/ZRMountWatcher.h"

#include "platform/ZRMountTable.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

ZRMountWatcher::ZRMountWatcher(QObject* parent)
    : QObject(parent)
    , m_mountPoints(ZRMountTable::mountPoints())
{
    m_fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    // Without the file there are no wake-ups, but checkForChanges still works when called
    // directly.
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ZRMountWatcher::kernelSignalled);
}

ZRMountWatcher::~ZRMountWatcher()
{
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void ZRMountWatcher::kernelSignalled()
{
    // Reading the file to its end acknowledges the change, so the next poll waits
    // for the next one.
    char buffer[4096];
    ::lseek(m_fd, 0, SEEK_SET);
    while (::read(m_fd, buffer, sizeof buffer) > 0) { }
    checkForChanges();
}

bool ZRMountWatcher::checkForChanges()
{
    QStringList mountPoints = ZRMountTable::mountPoints();
    if (mountPoints == m_mountPoints)
        return false;
    // Stored before the signal, so a slot that calls checkForChanges compares with the new list.
    m_mountPoints = std::move(mountPoints);
    emit mountTableChanged();
    return true;
}
