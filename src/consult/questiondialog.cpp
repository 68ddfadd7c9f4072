/*
 * Puts one question on screen and reports the confirmed answer, or -1, to a handler. The
 * constructor fills the template's slots or, when there are more answers than slots, builds a
 * scrolling list. Either way the choice lands in selectedAnswer_, where 0 means none yet: slot
 * buttons reach it through command, list buttons through their toggled signal. confirm passes only
 * a nonzero choice on to finish, which closes the dialog and delivers the result.
 */
#include "consult/questiondialog.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "consult/explanationwindow.h"
#include "engine/explanation.h"
#include "kb/model.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/messagebox.h"
#include "ui/placement.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

// A radio button shows its text as written: '&' is not a mnemonic here.
QString answerLabel(const char* answer) {
    // Qt draws a doubled ampersand as a single one, so "R&D" is set as "R&&D".
    return toWidgetText(answer).replace('&', "&&");
}

}  // namespace

QuestionDialog::QuestionDialog(QWidget* owner, int16_t askedQuestion, ResultHandler onResult)
    : TemplateDialog("QUESTION", owner),
      owner_(owner),
      askedQuestion_(askedQuestion),
      onResult_(std::move(onResult)) {
    const Question& question = questions[askedQuestion_];
    setControlText(this, QUESTION_TEXT, toWidgetText(question.text));
    const int answerCount = question.answerCount;
    if (answerCount <= kQuestionAnswerSlots) {
        showAnswersInSlots(answerCount);
    } else {
        showAnswersInList(answerCount);
    }
    // With three answers the first unused slot is 102 + 3 = 105. Eleven answers fill every slot
    // and a longer list covers the same area, so neither shortens the dialog.
    if (answerCount < kQuestionAnswerSlots) shortenBelowSlot(QUESTION_FIRST_ANSWER + answerCount);
    // Comes after the shortening, because the position depends on the final size.
    centreOnScreen(this, owner_);
}

void QuestionDialog::showAnswersInSlots(int answerCount) {
    const Question& question = questions[askedQuestion_];
    for (int slot = 0; slot < kQuestionAnswerSlots; ++slot) {
        auto* button = static_cast<QRadioButton*>(controlById(this, QUESTION_FIRST_ANSWER + slot));
        if (slot >= answerCount) {
            button->hide();
            continue;
        }
        button->setText(answerLabel(question.answers[slot]));
        answerButtons_.append(button);
    }
}

// The template has eleven slots; a longer list of answers scrolls in their place.
void QuestionDialog::showAnswersInList(int answerCount) {
    QWidget* firstSlot = controlById(this, QUESTION_FIRST_ANSWER);
    QWidget* lastSlot = controlById(this, QUESTION_LAST_ANSWER);
    const QRect area(firstSlot->geometry().topLeft(), lastSlot->geometry().bottomRight());
    for (int id = QUESTION_FIRST_ANSWER; id <= QUESTION_LAST_ANSWER; ++id) controlById(this, id)->hide();

    auto* scroller = new QScrollArea(this);
    scroller->setGeometry(area);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* slotAbove = controlById(this, QUESTION_LAST_ANSWER - 1);
    // Repeats the gap between the template's last two slots: one at y 200 below one at y 180 with
    // height 16 gives 200 - 196 = 4.
    column->setSpacing(lastSlot->y() - (slotAbove->y() + slotAbove->height()));
    auto* group = new QButtonGroup(list);
    const Question& question = questions[askedQuestion_];
    for (int answer = 1; answer <= answerCount; ++answer) {
        auto* button = new QRadioButton(answerLabel(question.answers[answer - 1]), list);
        group->addButton(button);
        column->addWidget(button);
        // toggled also fires for the button that loses the choice. Without the test on chosen,
        // that button would store its number too.
        connect(button, &QRadioButton::toggled, this, [this, answer](bool chosen) {
            if (chosen) selectedAnswer_ = int16_t(answer);
        });
        answerButtons_.append(button);
    }
    // Takes up spare height, so that the buttons stay together at the top.
    column->addStretch();
    scroller->setWidget(list);
    scroller->show();
}

// The dialog ends just below the top of the first unused slot, and so do both frames.
void QuestionDialog::shortenBelowSlot(int firstHiddenSlot) {
    // Hidden controls keep their geometry, so the unused slot still tells where to cut.
    const int edge = controlById(this, firstHiddenSlot)->y() + 3;
    setFixedSize(width(), edge);
    for (int id : {QUESTION_ANSWER_FRAME, QUESTION_BUTTON_FRAME}) {
        QWidget* frame = controlById(this, id);
        // The height is measured from the frame's own top, so both frames end at edge: a frame at
        // y 10 with edge 150 becomes 140 high.
        frame->resize(frame->width(), edge - frame->y());
    }
}

bool QuestionDialog::command(int id) {
    if (id >= QUESTION_FIRST_ANSWER && id <= QUESTION_LAST_ANSWER) {
        // Ids follow the answer order: 104 gives 104 - 102 + 1 = 3.
        selectedAnswer_ = int16_t(id - QUESTION_FIRST_ANSWER + 1);
        return true;
    }
    switch (id) {
        case ID_OK:
            confirm();
            return true;
        case ID_ABORT:
        case ID_CANCEL:  // a close request: the dialog has no close box, so this breaks off like Abort
            finish(-1);
            return true;
        case QUESTION_WHY:
            showExplanation(owner_, this, questionExplanation(askedQuestion_).c_str());
            return true;
        case ID_HELP:
            showHelp(mainWindow ? mainWindow.data() : owner_, HELP_QUESTION);
            return true;
    }
    return false;
}

void QuestionDialog::keyPressEvent(QKeyEvent* event) {
    // Escape must not abort a consultation by accident: the dialog has Abort for that.
    if (event->key() == Qt::Key_Escape) return;
    TemplateDialog::keyPressEvent(event);
}

// The keyboard starts on the answers: arrows move among them, Space chooses,
// Enter confirms (OK is the default button).
void QuestionDialog::showEvent(QShowEvent* event) {
    TemplateDialog::showEvent(event);
    // Focus alone does not check the button, so selectedAnswer_ stays 0 until the user chooses.
    if (!answerButtons_.isEmpty()) answerButtons_.first()->setFocus(Qt::OtherFocusReason);
}

void QuestionDialog::confirm() {
    // Without a choice the dialog stays open and the handler is not called.
    if (selectedAnswer_ == 0) {
        messageBox(this, "Warning", "You must select an answer!", Buttons::Ok);
        return;
    }
    finish(selectedAnswer_);
}

void QuestionDialog::finish(int16_t result) {
    // The handler is emptied on the first result, so a later button or close request has no
    // effect.
    if (!onResult_) return;
    questionWindow = nullptr;
    hide();
    // Deletion waits for the event loop, since this runs inside one of the dialog's own event
    // handlers.
    deleteLater();
    std::exchange(onResult_, nullptr)(result);
}

}  // namespace infero
