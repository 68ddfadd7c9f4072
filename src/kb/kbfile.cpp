#include "kb/kbfile.h"

#include <cstring>
#include <string>

#include "kb/blocks.h"
#include "kb/bytereader.h"
#include "kb/filebytes.h"
#include "kb/memorybudget.h"
#include "kb/model.h"

namespace infero {

char saveFileName[kSaveFileNameSize] = {};

namespace {

constexpr char kMagic[] = "DXAQINFERO";
constexpr size_t kMagicSize = 10;
constexpr size_t kReservedSize = 2;

// The longest text a file may hold: a block of length + 100 bytes for it
// must fit a 16-bit signed size, as it always has.
constexpr size_t kMaxTextLength = kMaxStoredText;

// The fewest bytes one record takes in the file. A count that the rest of the
// file cannot hold is refused before its array is allocated.
constexpr size_t kMinDecisionBytes = 4;  // reserved, text length
constexpr size_t kMinQuestionBytes = 8;  // reserved, text and why lengths, answer count
constexpr size_t kMinAnswerBytes = 2;    // text length
constexpr size_t kMinRuleBytes = 6;      // reserved, text and why lengths

int16_t fail(const char* message) {
    setErrorText("%s", message);
    return 0;
}

int16_t endsEarly() {
    return fail("The file ends too early!");
}

// The file's bytes, and the memory the model read from them may still take.
struct FileReading {
    ByteReader bytes;
    size_t memoryLeft;
};

// What the allocator itself keeps beside each block.
constexpr size_t kBlockOverhead = 16;

int16_t outOfMemory() {
    return fail("There is not enough memory to hold this model!");
}

// A block for the model being read, or 0 with the message when the memory
// is not there: the model in memory then stays as it was.
template <typename T>
int16_t takeBlock(FileReading& reading, size_t count, T*& block) {
    const size_t cost = count * sizeof(T) + kBlockOverhead;
    if (cost > reading.memoryLeft) return outOfMemory();
    block = static_cast<T*>(tryAllocBlock(static_cast<int32_t>(count), static_cast<int32_t>(sizeof(T))));
    if (block == nullptr) return outOfMemory();
    reading.memoryLeft -= cost;
    return 1;
}

// Spare bytes after a rule text, so that it can grow in place. Other texts
// are only ever replaced whole and get none, which keeps a file of many short
// texts from costing a hundred bytes each.
constexpr size_t kRuleTextSpare = 100;
constexpr size_t kTextSpare = 1;

// Every text is a text of its own, never null; empty ones share one (nothing
// lengthens an empty text in place). A zero byte inside the text is kept; the
// text then reads up to it.
int16_t readText(FileReading& reading, char*& text, size_t spare = kTextSpare) {
    ByteReader& reader = reading.bytes;
    uint16_t length = 0;
    if (!readUint16(reader, length)) return endsEarly();
    if (length > kMaxTextLength) return fail("A text in the file is too long!");
    if (bytesLeft(reader) < length) return endsEarly();
    if (length == 0) {
        text = sharedEmptyText();
        return 1;
    }
    if (!takeBlock(reading, length + spare, text)) return 0;
    copyBytes(reader, text, length);
    return 1;
}

int16_t readCount(ByteReader& reader, size_t minRecordBytes, int16_t& count) {
    uint16_t raw = 0;
    if (!readUint16(reader, raw)) return endsEarly();
    const auto value = static_cast<int16_t>(raw);
    if (value < 0) return fail("The file holds a negative count!");
    if (bytesLeft(reader) / minRecordBytes < static_cast<size_t>(value)) return endsEarly();
    count = value;
    return 1;
}

int16_t skipReserved(ByteReader& reader) {
    return skipBytes(reader, kReservedSize) ? 1 : endsEarly();
}

// The count is set together with its array, so that a model left half-read
// by a failure can always be released.
int16_t readDecisions(FileReading& reading, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reading.bytes, kMinDecisionBytes, count)) return 0;
    if (!takeBlock(reading, count, model.decisions)) return 0;
    model.decisionCount = count;
    for (int i = 0; i < count; ++i) {
        if (!skipReserved(reading.bytes)) return 0;
        if (!readText(reading, model.decisions[i].text)) return 0;
    }
    return 1;
}

int16_t readAnswers(FileReading& reading, Question& question) {
    int16_t count = 0;
    if (!readCount(reading.bytes, kMinAnswerBytes, count)) return 0;
    if (!takeBlock(reading, count, question.answers)) return 0;
    question.answerCount = count;
    for (int i = 0; i < count; ++i)
        if (!readText(reading, question.answers[i])) return 0;
    return 1;
}

int16_t readQuestions(FileReading& reading, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reading.bytes, kMinQuestionBytes, count)) return 0;
    if (!takeBlock(reading, count, model.questions)) return 0;
    model.questionCount = count;
    for (int i = 0; i < count; ++i) {
        Question& question = model.questions[i];
        if (!skipReserved(reading.bytes)) return 0;
        if (!readText(reading, question.text)) return 0;
        if (!readText(reading, question.why)) return 0;
        if (!readAnswers(reading, question)) return 0;
    }
    return 1;
}

int16_t readRules(FileReading& reading, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reading.bytes, kMinRuleBytes, count)) return 0;
    if (!takeBlock(reading, count, model.rules)) return 0;
    model.ruleCount = count;
    for (int i = 0; i < count; ++i) {
        if (!skipReserved(reading.bytes)) return 0;
        if (!readText(reading, model.rules[i].text, kRuleTextSpare)) return 0;
        if (!readText(reading, model.rules[i].why)) return 0;
    }
    return 1;
}

// Bytes after the last rule are left alone: files in circulation may carry them.
int16_t readModel(FileReading& reading, KnowledgeBase& model) {
    unsigned char magic[kMagicSize];
    if (!copyBytes(reading.bytes, magic, kMagicSize) || std::memcmp(magic, kMagic, kMagicSize) != 0)
        return fail("This is not a infero file!");
    if (!readText(reading, model.contextText)) return 0;
    if (!readDecisions(reading, model)) return 0;
    if (!readQuestions(reading, model)) return 0;
    return readRules(reading, model);
}

void appendUint16(std::string& out, uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void appendCount(std::string& out, int16_t count) {
    appendUint16(out, static_cast<uint16_t>(count));
}

void appendReserved(std::string& out) {
    appendUint16(out, 0);
}

// A text the reader would refuse is not written: a file that cannot be
// loaded again would lose the whole model.
int16_t appendText(std::string& out, const char* text) {
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    if (length > kMaxTextLength) return fail("A text is too long to be saved (at most 32667 characters)!");
    appendUint16(out, static_cast<uint16_t>(length));
    out.append(text == nullptr ? "" : text, length);
    return 1;
}

int16_t appendQuestion(std::string& out, const Question& question) {
    appendReserved(out);
    if (!appendText(out, question.text)) return 0;
    if (!appendText(out, question.why)) return 0;
    appendCount(out, question.answerCount);
    for (int a = 0; a < question.answerCount; ++a)
        if (!appendText(out, question.answers[a])) return 0;
    return 1;
}

int16_t encodeModel(std::string& out) {
    out.append(kMagic, kMagicSize);
    if (!appendText(out, contextText)) return 0;
    appendCount(out, decisionCount);
    for (int i = 0; i < decisionCount; ++i) {
        appendReserved(out);
        if (!appendText(out, decisions[i].text)) return 0;
    }
    appendCount(out, questionCount);
    for (int i = 0; i < questionCount; ++i)
        if (!appendQuestion(out, questions[i])) return 0;
    appendCount(out, ruleCount);
    for (int i = 0; i < ruleCount; ++i) {
        appendReserved(out);
        if (!appendText(out, rules[i].text)) return 0;
        if (!appendText(out, rules[i].why)) return 0;
    }
    return 1;
}

}  // namespace

int16_t readKnowledgeBase(const char* fileName) {
    FileBytes bytes;
    if (!readFileBytes(fileName, bytes)) return 0;
    return readKnowledgeBaseBytes(bytes.data, bytes.size);
}

int16_t readKnowledgeBaseBytes(const unsigned char* data, size_t size) {
    FileReading reading{{data, size}, memoryForNewModel()};
    KnowledgeBase model;
    if (!readModel(reading, model)) {
        releaseModel(model);
        return 0;
    }
    installModel(model);
    return 1;
}

int16_t writeKnowledgeBase() {
    // A name cut short to fit the buffer would name some other file.
    if (std::memchr(saveFileName, '\0', sizeof saveFileName) == nullptr)
        return fail("The file name is too long!");
    std::string contents;
    if (!encodeModel(contents)) return 0;
    return replaceFileBytes(saveFileName, contents);
}

}  // namespace infero
