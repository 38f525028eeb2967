#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;

// Watches the kernel's mount table and signals every mount and unmount.
//
// The kernel marks /proc/self/mounts with an exceptional condition (poll's
// POLLPRI) whenever the table changes; a socket notifier of type Exception on
// the open file wakes the event loop then. Each wake-up reads the table again
// (which also clears the condition) through ZRMountTable, and mountTableChanged
// is emitted only when the mount points differ from the last reading, so a test
// with a fake table calls checkForChanges after changing it.
class ZRMountWatcher final : public QObject {
    Q_OBJECT
public:
    explicit ZRMountWatcher(QObject* parent = nullptr);
    ~ZRMountWatcher() override;

    // Reads the table now; emits mountTableChanged when it differs from the last
    // reading. Answers whether it did.
    bool checkForChanges();

signals:
    void mountTableChanged();

private:
    void kernelSignalled();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QStringList m_mountPoints;
};
