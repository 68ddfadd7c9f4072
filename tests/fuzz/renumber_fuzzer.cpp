// A random model and a random run of insertions and deletions of decisions
// and questions. After each one every rule that compiled before compiles to
// the same code, with its literal rows and THEN decision renumbered as the
// operation says (references to the deleted record becoming 0). Rules of
// arbitrary bytes take part too; they only have to survive. Every rule text,
// of either kind, must come out byte for byte as rewriting the numbers one
// at a time gives it, each rewrite searching the text again from its start.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "rules/compiler.h"
#include "rules/renumber.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// Positions are drawn from 1 to kMaxRecords, while buildModel starts with at most 19 decisions and
// 19 questions, so there is room for insertions before the limit refuses them.
constexpr int kMaxRecords = 40;
constexpr int kMaxRules = 24;
constexpr int kMaxOperations = 48;

// What a rule compiles to, copied out of the rule so that it can be kept across operations. The
// defaulted comparison covers every member. A rule that does not compile leaves the initial state:
// compiled false and all columns empty.
struct Structure {
    bool compiled = false;
    std::vector<int16_t> code;
    std::vector<int16_t> questionsColumn;
    std::vector<int16_t> answersColumn;
    std::vector<int16_t> decisionsColumn;
    int16_t thenDecision = 0;
    bool operator==(const Structure&) const = default;
};

// Compiles a scratch Rule that borrows only the text pointer, so the compiled state of the model's
// own rule is not touched. The arrays must be copied into the vectors before releaseCompiled gives
// them up.
Structure compiledStructure(Rule& rule) {
    Structure structure;
    Rule copy{};
    copy.text = rule.text;
    if (compileRule(copy) != 1) return structure;
    structure.compiled = true;
    structure.code.assign(copy.code, copy.code + copy.codeLength);
    structure.questionsColumn.assign(copy.litQuestion, copy.litQuestion + copy.literalCount);
    structure.answersColumn.assign(copy.litAnswer, copy.litAnswer + copy.literalCount);
    structure.decisionsColumn.assign(copy.litDecision, copy.litDecision + copy.literalCount);
    structure.thenDecision = copy.thenDecision;
    releaseCompiled(copy);
    return structure;
}

// Counts listener calls over the whole process and is never reset, so a check has to compare it
// with the value taken just before the operation.
int refreshes = 0;
void countRefresh() {
    ++refreshes;
}

// Moves the records to a new block one longer or one shorter; removedOrInserted is an index from
// 0. Inserting at 1 into three records sends 0, 1, 2 to 0, 2, 3 and leaves slot 1 as allocBlock
// made it. Records are copied with their pointers, so only the old array is freed here, and the
// caller must already have freed the texts of a record being dropped.
template <typename Record>
Record* resized(Record* old, int oldCount, int newCount, int removedOrInserted, bool insert) {
    auto* records = static_cast<Record*>(allocBlock(newCount, sizeof(Record)));
    int to = 0;
    for (int from = 0; from < oldCount; ++from) {
        if (insert && from == removedOrInserted) ++to;
        if (!insert && from == removedOrInserted) continue;
        records[to++] = old[from];
    }
    if (old != nullptr) freeBlock(old);
    return records;
}

// Number n as the operation leaves it: first and count as renumbering is called.
int16_t afterInsertion(int16_t n, int first, int count) {
    // The count is already the new one, so count - 1 is the last number used before. Inserting at
    // 3 among five gives first 3 and count 6: 3 becomes 4, 5 becomes 6, and 6, which named no
    // record, stays.
    return n >= first && n <= count - 1 ? static_cast<int16_t>(n + 1) : n;
}
int16_t afterDeletion(int16_t n, int first, int count) {
    // Here first is the number after the deleted one and count + 1 is the old count. Deleting 3 of
    // five gives first 4 and count 4: 3 becomes 0, 4 becomes 3, 5 becomes 4, and 6 stays.
    if (n == first - 1) return 0;
    return n >= first && n <= count + 1 ? static_cast<int16_t>(n - 1) : n;
}

// Applies the number map to a structure taken before the operation. The code and the answers
// column must come out unchanged. A 0 left by an earlier deletion stays 0, since first is at least
// 1 for an insertion and at least 2 for a deletion.
Structure expectedAfter(Structure s, bool decisionsChanged, const std::function<int16_t(int16_t)>& map) {
    for (size_t k = 0; k < s.decisionsColumn.size(); ++k) {
        // A nonzero decision marks the row as a decision literal; otherwise its question number
        // counts. Rows of the kind not being renumbered are left alone.
        if (s.decisionsColumn[k] != 0) {
            if (decisionsChanged) s.decisionsColumn[k] = map(s.decisionsColumn[k]);
        } else if (!decisionsChanged) {
            s.questionsColumn[k] = map(s.questionsColumn[k]);
        }
    }
    if (decisionsChanged) s.thenDecision = map(s.thenDecision);
    return s;
}

// The plain rewriting: one number after another, each reference found anew.
size_t plainFind(const std::string& text, const std::string& pattern) {
    // A hit followed by another digit is part of a longer number and is passed over: in "d12 d1"
    // the pattern "d1" is found at 4, not at 0. What stands before the letter is not looked at, so
    // "and1" holds a match.
    size_t at = text.find(pattern);
    while (at != std::string::npos && at + pattern.size() < text.size() && text[at + pattern.size()] >= '0' &&
           text[at + pattern.size()] <= '9')
        at = text.find(pattern, at + 1);
    return at;
}

// Replaces until neither case of the letter is found, lower case first. This ends because the
// replacement carries another number or "?", so each pass removes one match. Both patterns have
// the same length, so one size serves for either, and an upper case reference comes out in lower
// case.
void plainRewrite(std::string& text, char lower, char upper, int n, const std::string& replacement) {
    const std::string lowerPattern = lower + std::to_string(n);
    const std::string upperPattern = upper + std::to_string(n);
    for (;;) {
        size_t at = plainFind(text, lowerPattern);
        if (at == std::string::npos) at = plainFind(text, upperPattern);
        if (at == std::string::npos) return;
        text.replace(at, lowerPattern.size(), replacement);
    }
}

std::string plainRenumbering(std::string text, bool decisionsChanged, int count, int first, int direction) {
    const char lower = decisionsChanged ? 'd' : 'q';
    const char upper = decisionsChanged ? 'D' : 'Q';
    // Insertion works from the highest number down. With d3 and d4 and first 3, d4 becomes d5
    // before d3 becomes d4; going upwards would carry the old d3 on to d5.
    if (direction == 1) {
        for (int n = count - 1; n >= first; --n)
            plainRewrite(text, lower, upper, n, lower + std::to_string(n + 1));
    } else {
        // Deletion first turns the deleted number into "?", which frees it for the next one, and
        // then works upwards. Deleting 2 of four turns d2 into d?, then d3 into d2, then d4 into
        // d3.
        plainRewrite(text, lower, upper, first - 1, std::string(1, lower) + "?");
        for (int n = first; n <= count + 1; ++n)
            plainRewrite(text, lower, upper, n, lower + std::to_string(n - 1));
    }
    return text;
}

std::vector<std::string> ruleTexts() {
    std::vector<std::string> texts;
    for (int r = 0; r < ruleCount; ++r) texts.emplace_back(rules[r].text != nullptr ? rules[r].text : "");
    return texts;
}

// The position may lie beyond the present count; applyOperation refuses such an operation.
struct Operation {
    bool onDecisions;
    bool insert;
    int position;  // number (from 1) of the record inserted or deleted
};

// Carries out one operation on the global model and compares all rule texts with the plain
// rewriting. Returns false, with nothing changed, if the operation does not fit the count.
bool applyOperation(const Operation& op) {
    int16_t& count = op.onDecisions ? decisionCount : questionCount;
    // A new record goes before an existing one, never after the last. As positions start at 1, a
    // list that is empty stays empty.
    if (op.insert && (count >= kMaxRecords || op.position > count)) return false;
    if (!op.insert && op.position > count) return false;
    const int oldCount = count;
    // The count changes before anything else, because both the plain rewriting and the renumbering
    // work with the new count. The expected texts must be taken now, while the rules still hold
    // their old numbers.
    count = static_cast<int16_t>(op.insert ? oldCount + 1 : oldCount - 1);
    std::vector<std::string> expected = ruleTexts();
    for (std::string& text : expected)
        text = plainRenumbering(text, op.onDecisions, count, op.insert ? op.position : op.position + 1,
                                op.insert ? 1 : -1);
    const int at = op.position - 1;
    if (op.onDecisions) {
        if (!op.insert && decisions[at].text != nullptr) freeBlock(decisions[at].text);
        decisions = resized(decisions, oldCount, count, at, op.insert);
        renumberDecisions(static_cast<int16_t>(op.insert ? op.position : op.position + 1),
                          static_cast<int16_t>(op.insert ? 1 : -1));
    } else {
        if (!op.insert) {
            Question& gone = questions[at];
            // The answers go before the array that holds their pointers.
            for (int a = 0; a < gone.answerCount; ++a) freeBlock(gone.answers[a]);
            if (gone.answers != nullptr) freeBlock(gone.answers);
            if (gone.text != nullptr) freeBlock(gone.text);
        }
        questions = resized(questions, oldCount, count, at, op.insert);
        renumberQuestions(static_cast<int16_t>(op.insert ? op.position : op.position + 1),
                          static_cast<int16_t>(op.insert ? 1 : -1));
    }
    if (ruleTexts() != expected)
        failCheck("renumbering gave other texts than rewriting one number at a time");
    return true;
}

// Builds the model; true for each rule written in the language's own forms,
// whose structure renumbering must keep (a rule of raw bytes such as
// "if d01 then d2" names decision 1 in a way renumbering rightly leaves alone).
std::vector<bool> buildModel(InputReader& input) {
    // Filled locally and handed over as a whole by installModel. There may be no decisions or no
    // questions, but there is at least one rule.
    KnowledgeBase model;
    model.decisionCount = static_cast<int16_t>(input.byte() % (kMaxRecords / 2));
    model.questionCount = static_cast<int16_t>(input.byte() % (kMaxRecords / 2));
    model.ruleCount = static_cast<int16_t>(1 + input.byte() % kMaxRules);
    model.decisions = static_cast<Decision*>(allocBlock(model.decisionCount, sizeof(Decision)));
    for (int i = 0; i < model.decisionCount; ++i)
        model.decisions[i].text = newText(("D" + std::to_string(i + 1)).c_str());
    model.questions = static_cast<Question*>(allocBlock(model.questionCount, sizeof(Question)));
    model.rules = static_cast<Rule*>(allocBlock(model.ruleCount, sizeof(Rule)));
    std::vector<bool> written;
    for (int r = 0; r < model.ruleCount; ++r) {
        const uint8_t kind = input.byte();
        written.push_back(kind % 8 != 0);
        std::string text;
        if (!written.back()) {
            text = input.bytes(input.byte());
            // Cuts raw bytes at the first NUL, since newText takes a C string.
            text.resize(strnlen(text.c_str(), text.size()));
        } else {
            text = RuleWriter(input, model.decisionCount, model.questionCount).rule();
        }
        model.rules[r].text = newText(text.c_str());
        // Looks like references to decision 1 and question 1, so a renumbering that strayed into
        // the why texts would show.
        model.rules[r].why = newText("why d1 q1");
    }
    installModel(model);
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    setRuleRefreshListener(countRefresh);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    const std::vector<bool> written = buildModel(input);
    std::vector<Structure> before;
    for (int r = 0; r < ruleCount; ++r) before.push_back(compiledStructure(rules[r]));
    for (int step = 0; step < kMaxOperations && !input.empty(); ++step) {
        const uint8_t kind = input.byte();
        // Bit 0 clear means decisions and bit 1 set means insertion: kind 2 inserts a decision,
        // kind 1 deletes a question.
        const Operation op{(kind & 1) == 0, (kind & 2) != 0, 1 + input.byte() % kMaxRecords};
        const int refreshesBefore = refreshes;
        if (!applyOperation(op)) continue;
        if (refreshes != refreshesBefore + 1) failCheck("renumbering did not tell the listener exactly once");
        const int count = op.onDecisions ? decisionCount : questionCount;
        const int first = op.insert ? op.position : op.position + 1;
        const auto map = [&](int16_t n) {
            return op.insert ? afterInsertion(n, first, count) : afterDeletion(n, first, count);
        };
        for (int r = 0; r < ruleCount; ++r) {
            if (std::strcmp(rules[r].why, "why d1 q1") != 0) failCheck("renumbering touched a why text");
            const Structure now = compiledStructure(rules[r]);
            const Structure expected = expectedAfter(before[r], op.onDecisions, map);
            const bool kept = before[r].compiled;
            // The new structure becomes the base for the next operation, for skipped rules too, so
            // each comparison spans a single operation.
            before[r] = now;
            if (!written[r] || !kept) continue;
            if (!now.compiled) failCheck("a rule no longer compiles after renumbering:", rules[r].text);
            if (!(now == expected))
                failCheck("renumbered rule compiles to another structure:", rules[r].text);
        }
    }
    clearModel();
    return 0;
}
