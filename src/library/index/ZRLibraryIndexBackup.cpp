/*
 * Runs index writes on one background thread, joining the earlier write before the next starts.
 */
#include "library/index/ZRLibraryIndexBackup.h"

#include "library/index/ZRLibraryIndex.h"

ZRLibraryIndexBackup::~ZRLibraryIndexBackup() { wait(); }

void ZRLibraryIndexBackup::write(QByteArray bytes, QString path)
{
    // Assigning over a joinable std::thread would terminate the program.
    wait();
    m_thread = std::thread([bytes = std::move(bytes), path = std::move(path)] {
        ZRLibraryIndex::writeBytes(bytes, path);
    });
}

void ZRLibraryIndexBackup::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
