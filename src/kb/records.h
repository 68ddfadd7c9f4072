// Growing and shrinking the record lists, as the Builder does it: a list is
// rebuilt one record longer or shorter, and only the texts a user edits are
// carried over (every other field of the rebuilt list starts at zero; the
// compiler and the consultation set those before they use them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace infero {

// The largest count a 16-bit list can hold.
constexpr int16_t kMaxRecords = 32767;

// A text as the model holds it: absent (null) or its bytes.
using StoredText = std::optional<std::string>;

StoredText storedText(const char* text);
// Replaces the text behind reference (releasing the old block) by a copy of text.
void setStoredText(char*& reference, const StoredText& text);

enum class RecordKind { Decision, Question, Rule, Answer };

// The texts of one record: a decision or an answer uses text only, a rule
// text and why, a question all three.
struct RecordTexts {
    StoredText text;
    StoredText why;
    std::vector<StoredText> answers;
    bool operator==(const RecordTexts&) const = default;
};

// The record's texts; question is the question (0-based) of an answer.
RecordTexts recordTexts(RecordKind kind, int16_t index, int16_t question = 0);

// Number of records of that kind (answers: of the question).
int16_t recordCount(RecordKind kind, int16_t question = 0);

// Puts a record with these texts at index (0 <= index <= count), moving the
// later ones down. False, changing nothing, when the list is full.
bool insertRecord(RecordKind kind, int16_t index, const RecordTexts& texts, int16_t question = 0);

// Removes the record at index and releases its texts; the list may become empty.
void removeRecord(RecordKind kind, int16_t index, int16_t question = 0);

}  // namespace infero
