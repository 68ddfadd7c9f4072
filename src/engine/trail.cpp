#include "engine/trail.h"

#include <cstdint>
#include <cstring>

#include "engine/exchanges.h"
#include "kb/blocks.h"

namespace infero {

char* trailText = nullptr;

namespace {

// The block that appendTrail last made or replaceTrail installed, its size
// and the length of the text in it. A block that came from elsewhere is
// measured again before anything is appended to it.
const char* knownBlock = nullptr;
size_t knownSize = 0;
size_t knownLength = 0;
uint32_t generation = 0;

// Room for at least 10 zero bytes after the text, as the trail has always
// kept; the block grows by half again each time so that a long consultation
// copies its trail only a few times.
size_t grownSize(size_t needed) {
    const size_t grown = knownSize + knownSize / 2;
    if (grown <= needed || grown > static_cast<size_t>(INT32_MAX)) return needed;
    return grown;
}

void installBlock(char* block, size_t size, size_t length) {
    if (trailText != nullptr) freeBlock(trailText);
    trailText = block;
    knownBlock = block;
    knownSize = size;
    knownLength = length;
}

// A trail block put in place without replaceTrail: measured, and a new
// generation for the viewers.
void adoptForeignBlock() {
    if (trailText == knownBlock && trailText != nullptr) return;
    const size_t length = trailText != nullptr ? std::strlen(trailText) : 0;
    knownBlock = trailText;
    knownSize = length + 1;
    knownLength = length;
    ++generation;
}

}  // namespace

void appendTrail(const char* text) {
    adoptForeignBlock();
    const size_t added = std::strlen(text);
    const size_t needed = knownLength + added + 10;
    if (needed <= knownSize) {
        std::memcpy(trailText + knownLength, text, added);
        knownLength += added;
        return;
    }
    const size_t size = grownSize(needed);
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(size)));
    if (knownLength > 0) std::memcpy(block, trailText, knownLength);
    std::memcpy(block + knownLength, text, added);
    installBlock(block, size, knownLength + added);
}

void replaceTrail(const char* text, int32_t blockSize) {
    const auto length = static_cast<int32_t>(std::strlen(text));
    const int32_t size = blockSize > length ? blockSize : length + 1;
    auto* block = static_cast<char*>(allocBlock(1, size));
    std::memcpy(block, text, static_cast<size_t>(length));
    installBlock(block, static_cast<size_t>(size), static_cast<size_t>(length));
    ++generation;
}

size_t trailLength() {
    adoptForeignBlock();
    return knownLength;
}

uint32_t trailGeneration() {
    adoptForeignBlock();
    return generation;
}

void resetTrail(TrailStart start) {
    constexpr int32_t kStartBlockSize = 100;
    switch (start) {
        case TrailStart::NoModel:
            replaceTrail("No model is loaded.", kStartBlockSize);
            return;
        case TrailStart::ModelNotRunning:
            replaceTrail("The model is not running yet.", kStartBlockSize);
            return;
    }
}

void refreshTrail() {
    if (ConsultationExchanges* exchanges = installedExchanges()) exchanges->refreshTrail();
}

}  // namespace infero
