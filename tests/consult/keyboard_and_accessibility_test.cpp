// The Question and Decision dialogs without a mouse: a whole consultation by
// keys alone, and answers chosen through the accessibility interfaces that
// assistive technology uses.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "consult/dialogexchanges.h"
#include "consult/questiondialog.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "rules/compiler.h"
#include "ui/controls.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

class KeyboardAndAccessibilityTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        installTestModel({std::nullopt,
                          {"Take an umbrella"},
                          {{"Is the sky overcast?", {"Yes", "No", "Partly"}, "Clouds come before rain."},
                           {"Will you be outdoors?", {"Yes", "No"}, "Indoors you stay dry."}},
                          {{"if q1a3 and q2a1 then d1", "Outdoors under clouds you need one."}}});
        for (int r = 0; r < ruleCount; ++r) ASSERT_EQ(compileRule(rules[r]), 1) << errorText;
        installExchanges(&exchanges);
    }
    int16_t consult() {
        consulting = 1;
        const int16_t result = runConsultation();
        consulting = 0;
        return result;
    }

    QWidget owner;
    DialogExchanges exchanges{&owner};
    ConsultationScript script;
};

// Keys go where the keyboard focus is, as a person's would.
void press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// A question that did not take its answer would wait for ever: it is aborted.
void expectAnswerTaken(QWidget* dialog) {
    if (questionWindow != dialog) return;
    ADD_FAILURE() << "the Question dialog did not take the answer";
    clickControl(dialog, ID_ABORT);
}

QWidget* focusOnceShown(QWidget* dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return QApplication::focusWidget();
}

TEST_F(KeyboardAndAccessibilityTest, AConsultationRunsByKeysAlone) {
    int firstFocus = -1;
    script.then([&](QWidget* dialog) {
        firstFocus = controlId(focusOnceShown(dialog));
        press(Qt::Key_Down);  // to A2
        press(Qt::Key_Down);  // to A3
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        expectAnswerTaken(dialog);
    });
    script.then([](QWidget* dialog) {
        focusOnceShown(dialog);
        press(Qt::Key_Space);  // A1, where the focus starts
        press(Qt::Key_Return);
        expectAnswerTaken(dialog);
    });
    QString announced;
    script.then([&](QWidget* dialog) {
        focusOnceShown(dialog);
        announced = controlText(dialog, 101);
        press(Qt::Key_Return);  // "Look for additional decisions", the default
    });
    EXPECT_EQ(consult(), RESULT_OK);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(firstFocus, QUESTION_FIRST_ANSWER);
    EXPECT_EQ(questions[0].answer, 3);
    EXPECT_EQ(questions[1].answer, 1);
    EXPECT_EQ(announced, "Take an umbrella");
    EXPECT_TRUE(script.boxes.shown.empty());
}

// Assistive technology acts on a radio button by toggling it, not by a click.
TEST_F(KeyboardAndAccessibilityTest, AnswersAreRadioButtonsChosenThroughTheirActions) {
    std::vector<QAccessible::Role> roles;
    script.then([&](QWidget* dialog) {
        for (QRadioButton* answer : static_cast<QuestionDialog*>(dialog)->answerButtons())
            roles.push_back(QAccessible::queryAccessibleInterface(answer)->role());
        QAccessibleInterface* partly = QAccessible::queryAccessibleInterface(controlById(dialog, 104));
        ASSERT_TRUE(
            partly->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        partly->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(partly->state().checked);
        QAccessible::queryAccessibleInterface(controlById(dialog, ID_OK))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(200);
        expectAnswerTaken(dialog);
    });
    script.then([](QWidget* dialog) {
        // A press is a click, as Qt animates it for the eye.
        QAccessibleInterface* yes = QAccessible::queryAccessibleInterface(controlById(dialog, 102));
        yes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(200);
        clickControl(dialog, ID_OK);
        expectAnswerTaken(dialog);
    });
    script.then(clickInOrder({ID_OK}));
    EXPECT_EQ(consult(), RESULT_OK);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(roles, std::vector<QAccessible::Role>(3, QAccessible::RadioButton));
    EXPECT_EQ(questions[0].answer, 3);
    EXPECT_EQ(questions[1].answer, 1);
    EXPECT_TRUE(script.boxes.shown.empty()) << script.boxes.shown[0].text;
}

}  // namespace
}  // namespace infero::testing
