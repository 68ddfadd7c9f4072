// The one allocator of model memory: zero-filled blocks, counted.
#pragma once

#include <cstdint>

namespace infero {

// Number of blocks now held; only the out-of-memory message reads it. It is
// wide enough for every block the largest model can hold.
extern int32_t blockCount;

// Returns a zero-filled block of count x size bytes. Never fails: when the
// memory is not there the program ends through fatalExit.
void* allocBlock(int32_t count, int32_t size);
// The same block, or null when the memory is not there: for reading a file,
// which refuses a model too large to hold rather than end the program.
void* tryAllocBlock(int32_t count, int32_t size);
// Releases a block; the shared empty text stays.
void freeBlock(void* block);

// One empty text that any number of records may refer to, so that a file's
// empty texts do not cost a block each. Nothing writes into it: a text is
// only ever rewritten in place within its old length.
char* sharedEmptyText();

// Called with the message before the process ends on a fatal error. The
// desktop program installs one that shows the message; the default writes
// nothing (fatalExit always writes the message to standard error itself).
using FatalHandler = void (*)(const char* message);
void setFatalHandler(FatalHandler handler);
[[noreturn]] void fatalExit(const char* message);

// Makes memory that operator new cannot find end the program through
// fatalExit with a message, as allocBlock does, instead of an uncaught
// std::bad_alloc. Keeps a little memory aside for showing the message.
void installOutOfMemoryExit();

}  // namespace infero
