// The QUESTION dialog: one question of the consultation, its answers as
// radio buttons, and OK, Abort, Help and "Why?".
#pragma once

#include <QList>
#include <cstdint>
#include <functional>

#include "ui/dialogtemplate.h"

class QRadioButton;

namespace infero {

// Control ids of the QUESTION template.
enum : int {
    QUESTION_TEXT = 101,
    QUESTION_FIRST_ANSWER = 102,
    QUESTION_LAST_ANSWER = 112,
    QUESTION_WHY = 113,
    QUESTION_ANSWER_FRAME = 120,
    QUESTION_BUTTON_FRAME = 121
};
constexpr int kQuestionAnswerSlots = QUESTION_LAST_ANSWER - QUESTION_FIRST_ANSWER + 1;

class QuestionDialog : public TemplateDialog {
public:
    // Called once with the answer number (from 1) confirmed, or -1 on Abort.
    using ResultHandler = std::function<void(int16_t result)>;

    // askedQuestion counts from 0. The explanation window opens with owner
    // as its owner.
    QuestionDialog(QWidget* owner, int16_t askedQuestion, ResultHandler onResult);

    int16_t selectedAnswer() const { return selectedAnswer_; }
    // The buttons of every answer, A1 first: the slots of the template, or
    // for a question with more answers than slots, a scrolling list of them.
    const QList<QRadioButton*>& answerButtons() const { return answerButtons_; }

protected:
    bool command(int id) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showAnswersInSlots(int answerCount);
    void showAnswersInList(int answerCount);
    void shortenBelowSlot(int firstHiddenSlot);
    void confirm();
    void finish(int16_t result);

    QWidget* owner_;
    int16_t askedQuestion_;
    int16_t selectedAnswer_ = 0;
    ResultHandler onResult_;
    QList<QRadioButton*> answerButtons_;
};

}  // namespace infero
