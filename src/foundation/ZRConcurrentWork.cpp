/*
 * Starts helpers for the indexes from 1 up, runs index 0 on the caller, then joins; each helper
 * holds its own copy of the callable.
 */
#include "foundation/ZRConcurrentWork.h"

#include <algorithm>
#include <thread>
#include <vector>

void ZRRunConcurrentWork(int threadCount, const std::function<void(int threadIndex)>& work)
{
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(std::max(threadCount - 1, 0)));
    for (int index = 1; index < threadCount; ++index)
        helpers.emplace_back(work, index);
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
}
