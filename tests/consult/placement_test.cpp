// Where the consultation's windows appear: the dialogs centred on the screen,
// the Explanation window beside the dialog that asked for it, clear of that
// dialog's buttons and of the main window's menu bar and toolbar.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "consult/dialogexchanges.h"
#include "consult_support.h"
#include "engine/consultation.h"
#include "rules/compiler.h"
#include "ui/controls.h"
#include "ui/placement.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

constexpr int kWhy = 113;
constexpr int kDecisionWhy = 102;

class PlacementTest : public ConsultWindowsTest {
protected:
    void SetUp() override {
        ConsultWindowsTest::SetUp();
        std::vector<std::string> manyAnswers;
        for (int a = 1; a <= 11; ++a) manyAnswers.push_back("Answer " + std::to_string(a));
        installTestModel({std::nullopt,
                          {"Take an umbrella"},
                          {{"Is the sky overcast?", {"Yes", "No"}, "Clouds come before rain."},
                           {"Which cloud is it?", manyAnswers, "Some clouds rain."}},
                          {{"if q1a1 and q2a1 then d1", "Clouds that rain."}}});
        for (int r = 0; r < ruleCount; ++r) ASSERT_EQ(compileRule(rules[r]), 1) << errorText;
        installExchanges(&exchanges);
        // Where a main window's menu bar and toolbar would be.
        registerKeptClearArea([] { return QRect(0, 0, screen().width(), 60); });
    }
    void TearDown() override {
        registerKeptClearArea(nullptr);
        ConsultWindowsTest::TearDown();
    }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

    // The dialog is centred on the screen; Why? puts the explanation beside it.
    void expectCentredWithTheExplanationBeside(QWidget* dialog, int why) {
        EXPECT_EQ(dialog->pos(), QPoint((screen().width() - dialog->width()) / 2,
                                        (screen().height() - dialog->height()) / 2));
        clickControl(dialog, why);
        ASSERT_NE(explanationWindow, nullptr);
        const QRect explanation = explanationWindow->frameGeometry();
        EXPECT_FALSE(explanation.intersects(dialog->frameGeometry())) << dialog->windowTitle().toStdString();
        EXPECT_FALSE(explanation.intersects(keptClearArea()));
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(explanation));
        placed.push_back(explanation);
    }

    QWidget owner;
    DialogExchanges exchanges{&owner};
    ConsultationScript script;
    std::vector<QRect> placed;
};

TEST_F(PlacementTest, DialogsAreCentredAndTheExplanationOpensBesideTheOneThatAsked) {
    script.then([&](QWidget* dialog) {
        expectCentredWithTheExplanationBeside(dialog, kWhy);
        chooseAndConfirm(1)(dialog);
    });
    script.then([&](QWidget* dialog) {  // eleven answers: the tallest Question dialog
        expectCentredWithTheExplanationBeside(dialog, kWhy);
        chooseAndConfirm(1)(dialog);
    });
    script.then([&](QWidget* dialog) {
        expectCentredWithTheExplanationBeside(dialog, kDecisionWhy);
        clickControl(dialog, ID_OK);
    });
    consulting = 1;
    EXPECT_EQ(runConsultation(), RESULT_OK);
    consulting = 0;
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(placed.size(), 3u);
}

}  // namespace
}  // namespace infero::testing
