// The consultation's windows in tests: a fixture that leaves none open, and
// the user who answers the Question and Decision dialogs.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "gui_support/script.h"
#include "gui_support/scripted_people.h"
#include "support/model_fixture.h"

namespace infero::testing {

// Plays the user of a consultation: each Question or Decision dialog that
// opens gets the next step; message boxes and help requests on the way are
// answered by the scripted people (boxes OK) and kept.
class ConsultationScript : public ScriptedPeople, public WindowSteps {
public:
    ConsultationScript();
};

// Starts and ends every test with an empty model, no consultation window
// and no quit message.
class ConsultWindowsTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Steps.
WindowSteps::Step chooseAndConfirm(int answer);  // clicks radio button A<answer>, then OK
WindowSteps::Step clickInOrder(std::vector<int> ids);

// The Explanation window's text as the widget shows it; empty when it is closed.
QString explanationText();

}  // namespace infero::testing
