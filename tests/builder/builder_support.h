// The real Builder on a small model, driven by control id as a user would:
// clicks, typing, keys; message boxes and the two small dialogs answered by script.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <string>
#include <vector>

#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "gui_support/script.h"
#include "gui_support/scripted_people.h"
#include "support/model_fixture.h"

namespace infero::testing {

// Replaces the field's text as typing would: selects all, then types (an
// empty text: Delete).
void typeInto(QWidget* field, const QString& text);

class BuilderTest : public ModelTest {
protected:
    void TearDown() override;

    // Opens the Builder on the model in the globals, as the main window does.
    void openBuilderWindow();

    void click(int id);
    // Replaces the field's text as typing would (selects all, then types).
    void type(int id, const QString& text);
    QString text(int id);
    bool checked(int id);
    bool visible(int id);
    void key(int id, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The answers list's lines, and selecting or double-clicking one.
    std::vector<std::string> answerLines();
    void selectAnswer(int row);
    void doubleClickAnswer(int row);

    // Shows the record of that number on the page shown (number box, Display).
    void displayNumber(int number);
    void showPage(int pageButton) { click(pageButton); }

    std::vector<std::string> ruleTexts();
    std::vector<std::string> decisionTexts();

    ScriptedPeople people;
    ScriptedBoxes& boxes = people.boxes;
    QPointer<BuilderWindow> builder;
};

}  // namespace infero::testing
