// What the fuzz targets share: scratch files, a picture of the model as
// values, a meter of heap use, and a way to report a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/model_texts.h"

namespace infero::fuzz {

// Ends the run as a crash, so that libFuzzer keeps the input.
[[noreturn]] void failCheck(const char* what, const char* detail = "");

// A file name of this process in memory-backed storage (several fuzzing
// processes share the machine, so the process id is part of it).
std::string scratchPath(const char* name);
void writeFile(const std::string& path, const uint8_t* data, size_t size);
std::string readFile(const std::string& path);

// The model in the globals as values, as the tests see it.
using infero::testing::currentTexts;
using infero::testing::ModelTexts;
using infero::testing::QuestionTexts;
using infero::testing::RuleTexts;
using infero::testing::Text;

// Installs a small fixed model, so that a target can tell whether a failed
// operation left the model in memory alone.
void installSentinelModel();
// Releases the model in the globals.
void clearModel();

// Peak of the heap bytes held beyond those held when start() was called,
// counted over every allocation of this process in between.
class HeapMeter {
public:
    void start();
    size_t stop();
};

// Reads little-endian fields off the front of a fuzz input; past the end
// every field reads as 0.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte();
    uint16_t word();
    // The next n bytes (fewer at the end of the input).
    std::string bytes(size_t n);
    std::string rest();
    bool empty() const { return offset_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

// Writes rule texts the way people and the Builder do: references in either
// case, no leading zeros, the words of the language between spaces. The
// numbers run a little past the counts given, and "?" marks a deleted record.
class RuleWriter {
public:
    RuleWriter(InputReader& input, int decisions, int questions)
        : input_(input), decisions_(decisions), questions_(questions) {}
    std::string rule();

private:
    std::string condition(int depth);
    std::string run();
    std::string word(const char* small, const char* capital);
    std::string number(int count);
    std::string decisionReference();
    std::string literal();

    InputReader& input_;
    int decisions_;
    int questions_;
};

}  // namespace infero::fuzz
