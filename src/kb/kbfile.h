// The knowledge base file (.rkb): reading it into the model and writing the model back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace infero {

// The longest text a file holds, in bytes (a line break is two).
constexpr int kMaxStoredText = 32667;

// The file that writeKnowledgeBase writes; filled by the Save commands.
constexpr int kSaveFileNameSize = 100;
extern char saveFileName[kSaveFileNameSize];

// Reads the named file into a new model and, only when the whole file was
// read, replaces the model in memory with it. 1 on success; 0 with the
// message in errorText and the model in memory untouched.
int16_t readKnowledgeBase(const char* fileName);

// The same for a file whose bytes are in memory already, so that a caller
// that had to look at them does not read the file a second time.
int16_t readKnowledgeBaseBytes(const unsigned char* data, size_t size);

// Writes the model in memory to saveFileName, replacing the old file only
// once the new one is complete on disk. 1 on success; 0 with the message in
// errorText and the old file left as it was.
int16_t writeKnowledgeBase();

}  // namespace infero
