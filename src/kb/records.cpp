/*
 * Edits the lists of the global model one record at a time and converts texts between raw pointers
 * and StoredText. Inserting or removing builds a new array, moves the surviving text pointers into
 * it, frees the old array and then adjusts the count. Surviving texts are not copied, so pointers
 * to them stay valid while pointers into the replaced array do not. Indexes count from 0 and are
 * not checked; callers must keep them in range.
 */
#include "kb/records.h"

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero {

namespace {

// An absent text stays null and an empty one gets a block, so the two remain distinct. newText
// measures with strlen, so a zero byte inside the string ends the copy.
char* copyOf(const StoredText& text) {
    return text ? newText(text->c_str()) : nullptr;
}

void release(char* text) {
    if (text != nullptr) freeBlock(text);
}

// The list rebuilt with a gap at index (grow) or without the record at index
// (shrink); carry copies the user's fields of one record into the new list.
template <typename Record, typename Carry>
Record* rebuilt(const Record* old, int16_t oldCount, int16_t index, bool grow, Carry carry) {
    const int newCount = grow ? oldCount + 1 : oldCount - 1;
    auto* records = static_cast<Record*>(allocBlock(newCount, sizeof(Record)));
    int to = 0;
    // Inserting at 1 into three records sends 0, 1, 2 to 0, 2, 3 and leaves slot 1 for the caller
    // to fill; removing 1 sends 0 and 2 to 0 and 1. With index equal to oldCount no record shifts
    // and the free slot is the last one.
    for (int from = 0; from < oldCount; ++from) {
        if (grow && from == index) ++to;
        if (!grow && from == index) continue;
        carry(records[to++], old[from]);
    }
    return records;
}

void carryDecision(Decision& to, const Decision& from) {
    to.text = from.text;
}

// The answers array moves over as it is, so its count must go with it.
void carryQuestion(Question& to, const Question& from) {
    to.text = from.text;
    to.why = from.why;
    to.answers = from.answers;
    to.answerCount = from.answerCount;
}

// The compiled arrays are not carried. Their pointers stay behind in the old list, so
// releaseRulesCompiled has to run before that list is freed or the arrays would leak.
void carryRule(Rule& to, const Rule& from) {
    to.text = from.text;
    to.why = from.why;
}

// Frees the array alone; the texts its records point to now belong to the replacement.
template <typename Record>
void replaceList(Record*& list, Record* replacement) {
    if (list != nullptr) freeBlock(list);
    list = replacement;
}

void releaseRulesCompiled() {
    for (int i = 0; i < ruleCount; ++i) releaseCompiled(rules[i]);
}

void insertAnswer(int16_t question, int16_t index, const StoredText& text) {
    Question& q = questions[question];
    auto* answers = static_cast<char**>(allocBlock(q.answerCount + 1, sizeof(char*)));
    // The extra step of to leaves slot index open for the new answer; with index equal to
    // answerCount the open slot is the last.
    for (int a = 0, to = 0; a < q.answerCount; ++a, ++to) {
        if (a == index) ++to;
        answers[to] = q.answers[a];
    }
    answers[index] = copyOf(text);
    replaceList(q.answers, answers);
    ++q.answerCount;
}

void removeAnswer(int16_t question, int16_t index) {
    Question& q = questions[question];
    release(q.answers[index]);
    auto* answers = static_cast<char**>(allocBlock(q.answerCount - 1, sizeof(char*)));
    for (int a = 0, to = 0; a < q.answerCount; ++a) {
        if (a != index) answers[to++] = q.answers[a];
    }
    replaceList(q.answers, answers);
    --q.answerCount;
}

}  // namespace

StoredText storedText(const char* text) {
    return text ? StoredText(text) : std::nullopt;
}

void setStoredText(char*& reference, const StoredText& text) {
    // Releasing first does no harm here, unlike in replaceText: text owns its bytes and cannot lie
    // in the old block.
    release(reference);
    reference = copyOf(text);
}

// The result holds copies, so it stays valid after the record is changed or removed.
RecordTexts recordTexts(RecordKind kind, int16_t index, int16_t question) {
    RecordTexts texts;
    switch (kind) {
        case RecordKind::Decision:
            texts.text = storedText(decisions[index].text);
            break;
        case RecordKind::Question: {
            const Question& q = questions[index];
            texts.text = storedText(q.text);
            texts.why = storedText(q.why);
            for (int a = 0; a < q.answerCount; ++a) texts.answers.push_back(storedText(q.answers[a]));
            break;
        }
        case RecordKind::Rule:
            texts.text = storedText(rules[index].text);
            texts.why = storedText(rules[index].why);
            break;
        case RecordKind::Answer:
            texts.text = storedText(questions[question].answers[index]);
            break;
    }
    return texts;
}

int16_t recordCount(RecordKind kind, int16_t question) {
    switch (kind) {
        case RecordKind::Decision:
            return decisionCount;
        case RecordKind::Question:
            return questionCount;
        case RecordKind::Rule:
            return ruleCount;
        case RecordKind::Answer:
            return questions[question].answerCount;
    }
    return 0;
}

bool insertRecord(RecordKind kind, int16_t index, const RecordTexts& texts, int16_t question) {
    // Tested before anything is allocated or released, so a refusal leaves the model untouched. It
    // also keeps the count from passing 32767, the top of int16_t.
    if (recordCount(kind, question) >= kMaxRecords) return false;
    switch (kind) {
        case RecordKind::Decision: {
            Decision* list = rebuilt(decisions, decisionCount, index, true, carryDecision);
            list[index].text = copyOf(texts.text);
            replaceList(decisions, list);
            ++decisionCount;
            break;
        }
        case RecordKind::Question: {
            Question* list = rebuilt(questions, questionCount, index, true, carryQuestion);
            Question& q = list[index];
            q.text = copyOf(texts.text);
            q.why = copyOf(texts.why);
            q.answerCount = static_cast<int16_t>(texts.answers.size());
            q.answers = static_cast<char**>(allocBlock(q.answerCount, sizeof(char*)));
            for (int a = 0; a < q.answerCount; ++a) q.answers[a] = copyOf(texts.answers[a]);
            replaceList(questions, list);
            ++questionCount;
            break;
        }
        case RecordKind::Rule: {
            releaseRulesCompiled();
            Rule* list = rebuilt(rules, ruleCount, index, true, carryRule);
            list[index].text = copyOf(texts.text);
            list[index].why = copyOf(texts.why);
            replaceList(rules, list);
            ++ruleCount;
            break;
        }
        case RecordKind::Answer:
            insertAnswer(question, index, texts.text);
            break;
    }
    return true;
}

void removeRecord(RecordKind kind, int16_t index, int16_t question) {
    switch (kind) {
        case RecordKind::Decision:
            release(decisions[index].text);
            // The argument is evaluated first, so the new list is built from the old one before
            // replaceList frees it. The rebuild skips the record whose text was just released.
            replaceList(decisions, rebuilt(decisions, decisionCount, index, false, carryDecision));
            --decisionCount;
            break;
        case RecordKind::Question: {
            Question& q = questions[index];
            release(q.text);
            release(q.why);
            for (int a = 0; a < q.answerCount; ++a) release(q.answers[a]);
            if (q.answers != nullptr) freeBlock(q.answers);
            replaceList(questions, rebuilt(questions, questionCount, index, false, carryQuestion));
            --questionCount;
            break;
        }
        case RecordKind::Rule:
            // Every rule loses its compiled form, not just the one removed, because the rebuilt
            // list carries texts only; the rules must be compiled again before they are evaluated.
            releaseRulesCompiled();
            release(rules[index].text);
            release(rules[index].why);
            replaceList(rules, rebuilt(rules, ruleCount, index, false, carryRule));
            --ruleCount;
            break;
        case RecordKind::Answer:
            removeAnswer(question, index);
            break;
    }
}

}  // namespace infero
