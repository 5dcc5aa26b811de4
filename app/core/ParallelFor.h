#pragma once

// Runs work(i) for every i below count on a few threads at once (the caller's
// among them), each taking the next i not yet taken. For work that waits for
// files or computes alone per item; work(i) must touch item i only.

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace Harmovo {

template <typename Work>
void parallelFor(int count, Work work, int itemsPerThread = 64, int mostThreads = 4)
{
    const int threads = qBound(1, qMin(QThread::idealThreadCount(), mostThreads), count / qMax(1, itemsPerThread));
    std::atomic<int> next(0);
    const auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace Harmovo
