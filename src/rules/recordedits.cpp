#include "rules/recordedits.h"

#include "kb/model.h"
#include "rules/renumber.h"

namespace infero {

namespace {

// Enough to take back a morning's work; each edit holds only what it changed.
constexpr size_t kMaxKeptEdits = 200;

RecordChange inserted(RecordKind record, int16_t index, RecordTexts texts, int16_t question = 0) {
    return {RecordChange::Kind::Inserted, record, index, question, std::move(texts), {}, {}};
}

RecordChange removed(RecordKind record, int16_t index, int16_t question = 0) {
    return {RecordChange::Kind::Removed,          record, index, question,
            recordTexts(record, index, question), {},     {}};
}

// A text the user has edited since the operation keeps the edit.
void replaceIfUnchanged(char*& text, const RecordChange& change, bool forward) {
    if (storedText(text) != (forward ? change.before : change.after)) return;
    setStoredText(text, forward ? change.after : change.before);
}

// A record taken out keeps the texts it has by then, so that putting it back
// (redoing an addition the user has typed into since) restores them too.
void apply(RecordChange& change, bool forward) {
    using Kind = RecordChange::Kind;
    switch (change.kind) {
        case Kind::Inserted:
        case Kind::Removed:
            if ((change.kind == Kind::Inserted) == forward) {
                insertRecord(change.record, change.index, change.texts, change.question);
            } else {
                change.texts = recordTexts(change.record, change.index, change.question);
                removeRecord(change.record, change.index, change.question);
            }
            break;
        case Kind::RuleTextChanged:
            replaceIfUnchanged(rules[change.index].text, change, forward);
            break;
        case Kind::AnswerChanged:
            replaceIfUnchanged(questions[change.question].answers[change.index], change, forward);
            break;
    }
}

// Does the change to the model and keeps it in the edit.
void perform(RecordEdit& edit, RecordChange change) {
    apply(change, true);
    edit.changes.push_back(std::move(change));
}

void keepRenumbering(RecordEdit& edit, const std::vector<RuleTextChange>& rewritten) {
    for (const RuleTextChange& r : rewritten)
        edit.changes.push_back(
            {RecordChange::Kind::RuleTextChanged, RecordKind::Rule, r.rule, 0, {}, r.before, r.after});
}

RecordEdit startEdit(RecordKind page, int16_t shownBefore) {
    modelChanged = 1;
    return RecordEdit{page, shownBefore, shownBefore, {}};
}

std::optional<RecordEdit> appendEmpty(RecordKind kind, int16_t current) {
    const int16_t count = recordCount(kind);
    if (count >= kMaxRecords) return std::nullopt;
    RecordEdit edit = startEdit(kind, current);
    perform(edit, inserted(kind, count, {}));
    edit.shownAfter = count;
    return edit;
}

// No list becomes empty through the Builder: the last record deleted is
// replaced by one without texts.
void keepOneRecord(RecordEdit& edit, RecordKind kind) {
    if (recordCount(kind) == 0) perform(edit, inserted(kind, 0, {}));
}

using Renumbering = void (*)(int16_t first, int16_t direction, std::vector<RuleTextChange>* changes);

// The references are renumbered while the count is that of the records left,
// also when none are left: the deleted number's references become «d?» or
// «q?», and no other number moves onto it, not even that of the empty record
// that then takes the last one's place.
RecordEdit deleteReferenced(RecordKind kind, int16_t current, Renumbering renumber) {
    RecordEdit edit = startEdit(kind, current);
    perform(edit, removed(kind, current));
    std::vector<RuleTextChange> rewritten;
    renumber(static_cast<int16_t>(current + 2), -1, &rewritten);
    keepRenumbering(edit, rewritten);
    keepOneRecord(edit, kind);
    edit.shownAfter = 0;
    return edit;
}

}  // namespace

std::optional<RecordEdit> insertDecision(int16_t current, bool beforeCurrent) {
    if (!beforeCurrent || decisionCount == 0) return appendEmpty(RecordKind::Decision, current);
    if (decisionCount >= kMaxRecords) return std::nullopt;
    RecordEdit edit = startEdit(RecordKind::Decision, current);
    perform(edit, inserted(RecordKind::Decision, current, {}));
    std::vector<RuleTextChange> rewritten;
    renumberDecisions(static_cast<int16_t>(current + 1), 1, &rewritten);
    keepRenumbering(edit, rewritten);
    return edit;
}

RecordEdit deleteDecision(int16_t current) {
    return deleteReferenced(RecordKind::Decision, current, renumberDecisions);
}

std::optional<RecordEdit> addQuestion(int16_t current) {
    return appendEmpty(RecordKind::Question, current);
}

RecordEdit deleteQuestion(int16_t current) {
    return deleteReferenced(RecordKind::Question, current, renumberQuestions);
}

std::optional<RecordEdit> addRule(int16_t current) {
    return appendEmpty(RecordKind::Rule, current);
}

RecordEdit deleteRule(int16_t current) {
    RecordEdit edit = startEdit(RecordKind::Rule, current);
    perform(edit, removed(RecordKind::Rule, current));
    keepOneRecord(edit, RecordKind::Rule);
    edit.shownAfter = 0;
    return edit;
}

std::optional<RecordEdit> addAnswer(int16_t question, const StoredText& text) {
    const int16_t count = recordCount(RecordKind::Answer, question);
    if (count >= kMaxRecords) return std::nullopt;
    RecordEdit edit = startEdit(RecordKind::Question, question);
    perform(edit, inserted(RecordKind::Answer, count, {text, {}, {}}, question));
    return edit;
}

RecordEdit replaceAnswer(int16_t question, int16_t answer, const StoredText& text) {
    RecordEdit edit = startEdit(RecordKind::Question, question);
    perform(edit, {RecordChange::Kind::AnswerChanged,
                   RecordKind::Answer,
                   answer,
                   question,
                   {},
                   storedText(questions[question].answers[answer]),
                   text});
    return edit;
}

// Rules go on naming the answers they named: the removed one's references
// become «qNa?», the later ones' go down by one.
RecordEdit removeAnswer(int16_t question, int16_t answer) {
    RecordEdit edit = startEdit(RecordKind::Question, question);
    perform(edit, removed(RecordKind::Answer, answer, question));
    std::vector<RuleTextChange> rewritten;
    renumberAnswers(static_cast<int16_t>(question + 1), static_cast<int16_t>(answer + 1), &rewritten);
    keepRenumbering(edit, rewritten);
    return edit;
}

void undoRecordEdit(RecordEdit& edit) {
    for (auto change = edit.changes.rbegin(); change != edit.changes.rend(); ++change) apply(*change, false);
    modelChanged = 1;
}

void redoRecordEdit(RecordEdit& edit) {
    for (RecordChange& change : edit.changes) apply(change, true);
    modelChanged = 1;
}

void EditHistory::record(RecordEdit edit) {
    done_.push_back(std::move(edit));
    if (done_.size() > kMaxKeptEdits) done_.erase(done_.begin());
    undone_.clear();
}

const RecordEdit* EditHistory::undo() {
    if (done_.empty()) return nullptr;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    undoRecordEdit(undone_.back());
    return &undone_.back();
}

const RecordEdit* EditHistory::redo() {
    if (undone_.empty()) return nullptr;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    redoRecordEdit(done_.back());
    return &done_.back();
}

}  // namespace infero
