#include "kb/kbfile.h"

#include <cstring>
#include <string>

#include "kb/blocks.h"
#include "kb/bytereader.h"
#include "kb/filebytes.h"
#include "kb/model.h"

namespace infero {

char saveFileName[kSaveFileNameSize] = {};

namespace {

constexpr char kMagic[] = "DXAQINFERO";
constexpr size_t kMagicSize = 10;
constexpr size_t kReservedSize = 2;

// The longest text a file may hold: its block of length + 100 bytes must fit
// a 16-bit signed size, as it always has.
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

// Every text gets a block of its own, even an empty one. A zero byte inside
// the text is kept; the text then reads up to it.
int16_t readText(ByteReader& reader, char*& text) {
    uint16_t length = 0;
    if (!readUint16(reader, length)) return endsEarly();
    if (length > kMaxTextLength) return fail("A text in the file is too long!");
    if (bytesLeft(reader) < length) return endsEarly();
    text = static_cast<char*>(allocBlock(1, length + 100));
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
int16_t readDecisions(ByteReader& reader, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reader, kMinDecisionBytes, count)) return 0;
    model.decisions = static_cast<Decision*>(allocBlock(count, sizeof(Decision)));
    model.decisionCount = count;
    for (int i = 0; i < count; ++i) {
        if (!skipReserved(reader)) return 0;
        if (!readText(reader, model.decisions[i].text)) return 0;
    }
    return 1;
}

int16_t readAnswers(ByteReader& reader, Question& question) {
    int16_t count = 0;
    if (!readCount(reader, kMinAnswerBytes, count)) return 0;
    question.answers = static_cast<char**>(allocBlock(count, sizeof(char*)));
    question.answerCount = count;
    for (int i = 0; i < count; ++i)
        if (!readText(reader, question.answers[i])) return 0;
    return 1;
}

int16_t readQuestions(ByteReader& reader, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reader, kMinQuestionBytes, count)) return 0;
    model.questions = static_cast<Question*>(allocBlock(count, sizeof(Question)));
    model.questionCount = count;
    for (int i = 0; i < count; ++i) {
        Question& question = model.questions[i];
        if (!skipReserved(reader)) return 0;
        if (!readText(reader, question.text)) return 0;
        if (!readText(reader, question.why)) return 0;
        if (!readAnswers(reader, question)) return 0;
    }
    return 1;
}

int16_t readRules(ByteReader& reader, KnowledgeBase& model) {
    int16_t count = 0;
    if (!readCount(reader, kMinRuleBytes, count)) return 0;
    model.rules = static_cast<Rule*>(allocBlock(count, sizeof(Rule)));
    model.ruleCount = count;
    for (int i = 0; i < count; ++i) {
        if (!skipReserved(reader)) return 0;
        if (!readText(reader, model.rules[i].text)) return 0;
        if (!readText(reader, model.rules[i].why)) return 0;
    }
    return 1;
}

// Bytes after the last rule are left alone: files in circulation may carry them.
int16_t readModel(ByteReader& reader, KnowledgeBase& model) {
    unsigned char magic[kMagicSize];
    if (!copyBytes(reader, magic, kMagicSize) || std::memcmp(magic, kMagic, kMagicSize) != 0)
        return fail("This is not a infero file!");
    if (!readText(reader, model.contextText)) return 0;
    if (!readDecisions(reader, model)) return 0;
    if (!readQuestions(reader, model)) return 0;
    return readRules(reader, model);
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
    ByteReader reader{bytes.data, bytes.size};
    KnowledgeBase model;
    if (!readModel(reader, model)) {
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
