#include "engine/trail.h"

#include <cstring>

#include "engine/exchanges.h"
#include "kb/blocks.h"

namespace infero {

char* trailText = nullptr;

void appendTrail(const char* text) {
    const size_t kept = trailText != nullptr ? std::strlen(trailText) : 0;
    const size_t added = std::strlen(text);
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(kept + added + 10)));
    if (kept > 0) std::memcpy(block, trailText, kept);
    std::memcpy(block + kept, text, added);
    if (trailText != nullptr) freeBlock(trailText);
    trailText = block;
}

void replaceTrail(const char* text, int32_t blockSize) {
    const auto length = static_cast<int32_t>(std::strlen(text));
    auto* block = static_cast<char*>(allocBlock(1, blockSize > length ? blockSize : length + 1));
    std::memcpy(block, text, static_cast<size_t>(length));
    if (trailText != nullptr) freeBlock(trailText);
    trailText = block;
}

void refreshTrail() {
    if (ConsultationExchanges* exchanges = installedExchanges()) exchanges->refreshTrail();
}

}  // namespace infero
