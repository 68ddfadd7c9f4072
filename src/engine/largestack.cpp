#include "engine/largestack.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <exception>

#include "engine/stackguard.h"

namespace infero {

namespace {

constexpr size_t kReserve = 2 * 1024 * 1024;
// Under an address-space limit the asked-for stack may not be had; half the
// size is tried, down to this, before the work runs on the calling thread.
constexpr size_t kSmallestStack = 4 * 1024 * 1024;

struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void* runJob(void* argument) {
    auto* job = static_cast<Job*>(argument);
    try {
        (*job->work)();
    } catch (...) {
        job->failure = std::current_exception();
    }
    return nullptr;
}

size_t budgetFor(size_t stackBytes) {
    return stackBytes > 2 * kReserve ? stackBytes - kReserve : stackBytes / 2;
}

bool startThread(pthread_t& thread, Job& job, size_t stackBytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(&thread, &attributes, runJob, &job) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// The largest stack that can be had, halving from the one asked for; 0 when
// not even the smallest one could be. A stack that would take more than half
// of the address space left would leave the consultation too little memory.
size_t startLargestThread(pthread_t& thread, Job& job, size_t stackBytes) {
    const size_t addressSpace = addressSpaceForStack();
    for (size_t size = stackBytes; size > 0 && size >= std::min(stackBytes, kSmallestStack); size /= 2) {
        if (size > addressSpace && size / 2 >= std::min(stackBytes, kSmallestStack)) continue;
        setEngineStackBudget(budgetFor(size));
        if (startThread(thread, job, size)) return size;
    }
    return 0;
}

}  // namespace

bool runOnLargeStack(const std::function<void()>& work, size_t stackBytes) {
#ifdef __GLIBC__
    // A new thread would get a malloc arena of its own, which reserves 64 MiB
    // of address space; the calling thread only waits, so one arena serves.
    mallopt(M_ARENA_MAX, 1);
#endif
    const size_t previousBudget = setEngineStackBudget(0);
    Job job{&work, nullptr};
    pthread_t thread;
    if (startLargestThread(thread, job, stackBytes) == 0) {
        setEngineStackBudget(previousBudget);
        work();
        return false;
    }
    pthread_join(thread, nullptr);
    setEngineStackBudget(previousBudget);
    if (job.failure) std::rethrow_exception(job.failure);
    return true;
}

}  // namespace infero
