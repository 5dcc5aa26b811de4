#pragma once

// Runs work(i) for every i below count on a few threads at once (the caller's
// among them), each taking the next i not yet taken. For work that waits for
// files or computes alone per item; work(i) must touch item i only.

#include <QList>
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

// A `State` for work that keeps nothing between items.
struct NoState
{
};

// f(item, state) for every item of a list (anything with size() and at()),
// made in chunks on a few threads; each chunk has a `State` of its own (a
// cache that one thread fills). For the records of a long list that are made
// again after a sort or an edit.
template <typename Out, typename State = NoState, typename Items, typename F>
QList<Out> parallelMap(const Items &items, F f, int chunkSize = 512)
{
    const int count = int(items.size());
    QList<Out> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out.append(Out());
    std::vector<Out *> targets(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
        targets[size_t(i)] = &out[i];
    const int chunks = (count + chunkSize - 1) / chunkSize;
    parallelFor(chunks, [&](int chunk) {
        State state;
        const int end = qMin(count, (chunk + 1) * chunkSize);
        for (int i = chunk * chunkSize; i < end; ++i)
            *targets[size_t(i)] = f(items.at(i), state);
    }, 1);
    return out;
}

} // namespace Harmovo
