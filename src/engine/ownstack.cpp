#include "engine/ownstack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <utility>

#include "engine/stackguard.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INFERO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define INFERO_ADDRESS_SANITIZER 1
#endif
#ifdef INFERO_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace infero {

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kSmallestStack = 16 * kMiB;
// Room kept free below the engine's deepest frame for what runs there while
// the user is asked: a dialog being built, its nested event loop, painting
// and the shaping of its text.
constexpr size_t kReserve = 8 * kMiB;

// A stack mapped for one run, with an inaccessible page below it so that an
// overflow stops at once instead of writing over other memory.
class MappedStack {
public:
    explicit MappedStack(size_t bytes) : guard_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        void* memory = mmap(nullptr, bytes + guard_, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) return;
        if (mprotect(memory, guard_, PROT_NONE) != 0) {
            munmap(memory, bytes + guard_);
            return;
        }
        base_ = static_cast<char*>(memory);
        bytes_ = bytes;
    }
    ~MappedStack() {
        if (base_ != nullptr) munmap(base_, bytes_ + guard_);
    }
    MappedStack(const MappedStack&) = delete;
    MappedStack& operator=(const MappedStack&) = delete;

    bool mapped() const { return base_ != nullptr; }
    void* bottom() const { return base_ + guard_; }
    size_t size() const { return bytes_; }

private:
    size_t guard_;
    char* base_ = nullptr;
    size_t bytes_ = 0;
};

struct Switch {
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    ucontext_t caller{};
    ucontext_t callee{};
    // The calling stack, for the sanitizer's bookkeeping on the way back.
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
};

// makecontext passes only ints: the run in progress is handed over here.
thread_local Switch* running = nullptr;

void startFiber([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                [[maybe_unused]] size_t size) {
#ifdef INFERO_ADDRESS_SANITIZER
    __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}

void finishFiber([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** bottom,
                 [[maybe_unused]] size_t* size) {
#ifdef INFERO_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, bottom, size);
#endif
}

void runSwitchedWork() {
    Switch* current = running;
    finishFiber(nullptr, &current->callerBottom, &current->callerSize);
    try {
        (*current->work)();
    } catch (...) {
        current->failure = std::current_exception();
    }
    // Returning ends this context; uc_link resumes the caller. The fiber's
    // own fake frames are done with.
    startFiber(nullptr, current->callerBottom, current->callerSize);
}

// The largest stack the memory limit allows, halving from the asked size.
std::unique_ptr<MappedStack> mapLargestStack(size_t stackBytes) {
    for (size_t bytes = stackBytes; bytes >= kSmallestStack; bytes /= 2) {
        auto stack = std::make_unique<MappedStack>(bytes);
        if (stack->mapped()) return stack;
    }
    return nullptr;
}

}  // namespace

bool runOnOwnStack(const std::function<void()>& work, size_t stackBytes) {
    std::unique_ptr<MappedStack> stack = mapLargestStack(stackBytes);
    Switch run;
    if (!stack || getcontext(&run.callee) != 0) {
        work();
        return false;
    }
    run.work = &work;
    run.callee.uc_stack.ss_sp = stack->bottom();
    run.callee.uc_stack.ss_size = stack->size();
    run.callee.uc_link = &run.caller;
    makecontext(&run.callee, runSwitchedWork, 0);

    // The previous choice, not the budget in force: a default worked out
    // now must not become a fixed choice once this run is over.
    const size_t previousBudget = setEngineStackBudget(stack->size() - kReserve);
    Switch* outer = std::exchange(running, &run);
    void* fakeStack = nullptr;
    startFiber(&fakeStack, stack->bottom(), stack->size());
    const bool switched = swapcontext(&run.caller, &run.callee) == 0;
    finishFiber(fakeStack, nullptr, nullptr);
    running = outer;
    setEngineStackBudget(previousBudget);
    if (!switched) {
        work();
        return false;
    }
    if (run.failure) std::rethrow_exception(run.failure);
    return true;
}

}  // namespace infero
