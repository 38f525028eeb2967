/*
 * Moves a value into a thread that clears it, joining the previous thread first, because assigning
 * over a joinable std::thread terminates the program.
 */
#include "library/items/ZRValueRelease.h"

ZRValueRelease::~ZRValueRelease() { wait(); }

void ZRValueRelease::release(ZRValue values)
{
    wait();
    m_thread = std::thread([values = std::move(values)]() mutable { values = ZRValue(); });
}

void ZRValueRelease::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
