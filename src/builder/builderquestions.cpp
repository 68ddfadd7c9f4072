// The Questions page: a question's text, explanation and answers. Answers are
// added, edited and removed in place; questions are added at the end and
// deleted with their references marked in the rule texts.
#include <QListWidget>
#include <QPointer>

#include "builder/builderdialogs.h"
#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/messagebox.h"
#include "ui/textconvert.h"

namespace infero {

namespace {

// The number goes in before the text, so a "%1" or "%2" inside an answer is shown as it stands.
// Number 2 with text "Yes" gives "[2] Yes".
QString answerLine(int number, const char* text) {
    return QString("[%1] %2").arg(number).arg(toWidgetText(text));
}

}  // namespace

void BuilderWindow::showQuestion() {
    const Question& question = questions[currentQuestion_];
    fill(ID_QUESTION_TEXT, question.text);
    fill(ID_QUESTION_WHY, question.why);
    fillAnswers();
}

void BuilderWindow::fillAnswers() {
    auto* list = static_cast<QListWidget*>(controlById(this, ID_ANSWERS));
    list->clear();
    // The list is already cleared, so with no current question it stays empty.
    if (currentQuestion_ >= questionCount) return;
    const Question& question = questions[currentQuestion_];
    for (int a = 0; a < question.answerCount; ++a) list->addItem(answerLine(a + 1, question.answers[a]));
    // A notice about an earlier answer goes with the old list, so addAnswerCommand calls
    // noteAnswerLosses only after this refill.
    notices_.erase(ID_ANSWERS);
    showNotice();
}

void BuilderWindow::addQuestionCommand() {
    // The fields still belong to the current question here; stored after the index moves, their
    // text would go to another record.
    storeEdits();
    std::optional<RecordEdit> edit = addQuestion(currentQuestion_);
    if (refuseFullList(edit.has_value(), "questions")) return;
    // Read before the next line moves the edit away.
    currentQuestion_ = edit->shownAfter;
    record(std::move(edit));
    setNumberBox(currentQuestion_ + 1);
    fill(ID_QUESTION_TEXT, nullptr);
    fill(ID_QUESTION_WHY, nullptr);
    fillAnswers();
    checkDisplay();
    numberEdited(BuilderPage::Questions) = true;
}

void BuilderWindow::deleteQuestionCommand() {
    if (questionCount == 0) return;
    storeEdits();
    record(deleteQuestion(currentQuestion_));
    // The page falls back to the first question, index 0, which the number box shows as 1.
    currentQuestion_ = 0;
    showQuestion();
    setNumberBox(1);
}

// The answer dialog waits modally; the question and answer are looked up
// again afterwards, by index.
void BuilderWindow::editAnswerCommand() {
    auto* list = static_cast<QListWidget*>(controlById(this, ID_ANSWERS));
    const int row = list->currentRow();
    if (row < 0 || currentQuestion_ >= questionCount || row >= questions[currentQuestion_].answerCount)
        return;
    QString text = toWidgetText(questions[currentQuestion_].answers[row]);
    // The window can be destroyed while the dialog runs; the pointer then turns null and no member
    // may be touched.
    QPointer<BuilderWindow> alive(this);
    if (!runAnswerDialog(this, text) || !alive) return;
    // The model may have changed during the dialog, so the same bounds are tested again before
    // indexing.
    if (currentQuestion_ >= questionCount || row >= questions[currentQuestion_].answerCount) return;
    bool lossless = true;
    const QByteArray answer = toModelText(text, &lossless);
    record(replaceAnswer(currentQuestion_, static_cast<int16_t>(row), std::string(answer.constData())));
    // The line is rebuilt from the stored answer, not from what was typed, so it shows what the
    // model kept.
    list->item(row)->setText(answerLine(row + 1, questions[currentQuestion_].answers[row]));
    noteAnswerLosses(text, lossless);
}

void BuilderWindow::addAnswerCommand() {
    if (currentQuestion_ >= questionCount) return;
    QString text;
    QPointer<BuilderWindow> alive(this);
    // The order of the tests matters: currentQuestion_ is a member, so it is read only once the
    // window is known to be alive.
    if (!runAnswerDialog(this, text) || !alive || currentQuestion_ >= questionCount) return;
    bool lossless = true;
    const QByteArray answer = toModelText(text, &lossless);
    std::optional<RecordEdit> edit = addAnswer(currentQuestion_, std::string(answer.constData()));
    if (refuseFullList(edit.has_value(), "answers")) return;
    record(std::move(edit));
    fillAnswers();
    noteAnswerLosses(text, lossless);
}

// An answer is stored at once: what Windows-1252 could not hold is named under the list.
void BuilderWindow::noteAnswerLosses(const QString& typed, bool lossless) {
    if (!lossless)
        notices_[ID_ANSWERS] = QString("Answer saved with \"?\" for: %1").arg(unencodableCharacters(typed));
    showNotice();
}

void BuilderWindow::removeAnswerCommand() {
    auto* list = static_cast<QListWidget*>(controlById(this, ID_ANSWERS));
    const int row = list->currentRow();
    if (currentQuestion_ >= questionCount || row < 0 || row >= questions[currentQuestion_].answerCount)
        return;
    if (messageBox(this, "Warning", "Are you sure?", Buttons::YesNo) != ANSWER_YES) return;
    record(removeAnswer(currentQuestion_, static_cast<int16_t>(row)));
    // A full refill, because later answers move up: with [2] of three removed, the old [3] becomes
    // [2].
    fillAnswers();
}

}  // namespace infero
