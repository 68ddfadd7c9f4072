#include "engine/largestack.h"

#include <pthread.h>

#include <exception>

#include "engine/stackguard.h"

namespace infero {

namespace {

constexpr size_t kReserve = 2 * 1024 * 1024;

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

}  // namespace

bool runOnLargeStack(const std::function<void()>& work, size_t stackBytes) {
    const size_t previousBudget = engineStackBudget();
    Job job{&work, nullptr};
    pthread_t thread;
    setEngineStackBudget(budgetFor(stackBytes));
    if (!startThread(thread, job, stackBytes)) {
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
