#pragma once

#include <QByteArray>
#include <QString>

#include <thread>

// Writes the backup of a library index (the bytes of the index just loaded) on a
// thread of its own, atomically as ZRLibraryIndex::writeBytes does, while the load
// goes on: a copy of tens of megabytes held up every start-up. The next backup
// and the destructor wait for the one before, so backups land in order and none
// is cut short by the end of the program.
class ZRLibraryIndexBackup {
public:
    ~ZRLibraryIndexBackup();
    void write(QByteArray bytes, QString path);
    // Returns once the last backup is on disk (or its failure logged).
    void wait();

private:
    std::thread m_thread;
};
