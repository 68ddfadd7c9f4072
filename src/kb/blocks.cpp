/*
 * Hands out zeroed, counted blocks and ends the program when memory runs out. allocBlock and the
 * operator new handler both end in fatalExit, while tryAllocBlock returns null and leaves the
 * decision to its caller.
 */
#include "kb/blocks.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace infero {

int32_t blockCount = 0;

namespace {

constexpr size_t kMessageReserve = 1 << 20;

FatalHandler fatalHandler = nullptr;
void* messageReserve = nullptr;
bool exiting = false;

void outOfMemory() {
    char message[100];
    std::snprintf(message, sizeof message, "Out of memory!\nAllocCount=%d", blockCount);
    fatalExit(message);
}

}  // namespace

void installOutOfMemoryExit() {
    // The reserve is taken once, however often this is called.
    if (messageReserve == nullptr) messageReserve = std::malloc(kMessageReserve);
    std::set_new_handler(outOfMemory);
}

void setFatalHandler(FatalHandler handler) {
    fatalHandler = handler;
}

void fatalExit(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // Showing the message takes memory too; running out again on the way
    // ends the program at once.
    std::free(messageReserve);
    messageReserve = nullptr;
    if (fatalHandler != nullptr && !exiting) {
        // Set before the call: if the handler itself runs out of memory, fatalExit is entered
        // again, skips the handler and exits.
        exiting = true;
        fatalHandler(message);
    }
    // Ends without running destructors or atexit functions, hence the explicit flush above.
    std::_Exit(3);
}

namespace {

// The block size is the 32-bit product, as the callers have always computed it.
int32_t blockSize(int32_t count, int32_t size, bool& fits) {
    // Multiplied in 64 bits so that overflow shows: 65536 x 65536 wraps to 0 in 32 bits, which
    // differs from wanted, and fits becomes false.
    const int64_t wanted = static_cast<int64_t>(count) * static_cast<int64_t>(size);
    const auto bytes = static_cast<int32_t>(static_cast<uint32_t>(wanted));
    fits = bytes >= 0 && wanted == bytes;
    return bytes;
}

const char kSharedEmptyText[1] = "";

}  // namespace

void* tryAllocBlock(int32_t count, int32_t size) {
    bool fits = false;
    const int32_t bytes = blockSize(count, size, fits);
    // An empty request still gets one byte, because calloc may return null for size 0 and null
    // here has to mean failure.
    void* block = fits ? std::calloc(bytes == 0 ? 1 : static_cast<size_t>(bytes), 1) : nullptr;
    if (block != nullptr) ++blockCount;
    return block;
}

void* allocBlock(int32_t count, int32_t size) {
    void* block = tryAllocBlock(count, size);
    if (block == nullptr) {
        bool fits = false;
        char message[100];
        std::snprintf(message, sizeof message, "Attempted to allocate a block of size %ld:\nAllocCount=%d",
                      static_cast<long>(blockSize(count, size, fits)), blockCount);
        fatalExit(message);
    }
    return block;
}

void freeBlock(void* block) {
    // The shared text is static storage that calloc never returned and blockCount never counted.
    if (block == kSharedEmptyText) return;
    std::free(block);
    --blockCount;
}

char* sharedEmptyText() {
    return const_cast<char*>(kSharedEmptyText);
}

}  // namespace infero
