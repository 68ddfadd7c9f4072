// The Builder's operations on the model's records (add, insert and delete on
// each page, the answer operations), each kept as a list of changes that can
// be undone and redone byte for byte, the renumbered rule texts included.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kb/records.h"

namespace infero {

// One step of an operation.
struct RecordChange {
    enum class Kind {
        Inserted,         // texts put in at index
        Removed,          // texts taken out at index
        RuleTextChanged,  // the text of rule index went from before to after
        AnswerChanged     // the text of answer index of question went from before to after
    };
    Kind kind;
    RecordKind record;
    int16_t index;
    int16_t question = 0;  // answers: the question (from 0)
    RecordTexts texts;     // Inserted, Removed
    StoredText before;     // RuleTextChanged, AnswerChanged
    StoredText after;
};

// A whole operation and where the Builder stood before and after it.
struct RecordEdit {
    RecordKind page;  // the page it was done on (answers: Question)
    int16_t shownBefore;
    int16_t shownAfter;
    std::vector<RecordChange> changes;
};

// Each operation sets modelChanged. Those that grow a list give nothing back
// when the list already holds kMaxRecords records.
std::optional<RecordEdit> insertDecision(int16_t current, bool beforeCurrent);
RecordEdit deleteDecision(int16_t current);
std::optional<RecordEdit> addQuestion(int16_t current);
RecordEdit deleteQuestion(int16_t current);
std::optional<RecordEdit> addRule(int16_t current);
RecordEdit deleteRule(int16_t current);
std::optional<RecordEdit> addAnswer(int16_t question, const StoredText& text);
RecordEdit replaceAnswer(int16_t question, int16_t answer, const StoredText& text);
RecordEdit removeAnswer(int16_t question, int16_t answer);

// Takes the model back to before the edit, or forward to after it again. A
// rule or answer text that was edited since keeps that edit; a record added
// and typed into since comes back by a redo with what was typed.
void undoRecordEdit(RecordEdit& edit);
void redoRecordEdit(RecordEdit& edit);

// The operations done, newest last, and those undone, ready to be redone.
class EditHistory {
public:
    void record(RecordEdit edit);
    // The edit undone or redone, or null when there is none.
    const RecordEdit* undo();
    const RecordEdit* redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

private:
    std::vector<RecordEdit> done_;
    std::vector<RecordEdit> undone_;
};

}  // namespace infero
