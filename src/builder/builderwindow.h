// The Builder: the editor of the model, a modeless window of four pages.
// The Context page edits the context text; the Decisions, Questions and
// Rules pages each show one record at a time under a common navigation row.
// What is typed reaches the model only through storeEdits, which writes back
// the fields the user changed. The records' operations are the core's
// (rules/recordedits.h), and each can be undone and redone.
#pragma once

#include <QString>
#include <array>
#include <map>
#include <set>

#include "rules/recordedits.h"
#include "ui/dialogtemplate.h"

namespace infero {

// A new Builder on the model in the globals, deleted when it closes.
QWidget* openBuilder(QWidget* owner);

enum class BuilderPage { Context = 0, Decisions = 1, Questions = 2, Rules = 3 };

class BuilderWindow : public TemplateDialog {
public:
    explicit BuilderWindow(QWidget* owner);
    ~BuilderWindow() override;

    // Writes the current record of every page back into the model: each
    // field the user changed since it was filled, and nothing else.
    void storeEdits();
    // Shows the current rule again from its text (after a renumbering).
    void refreshRule();

protected:
    bool command(int id) override;
    bool notification(int id, Notification what) override;
    bool message(PrivateMessage& message) override;
    bool closeRequest() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The window and its navigation (builderwindow.cpp).
    void openOnContextPage();
    void nameForAssistiveTechnology();
    void placeOnScreen();
    void switchPage(BuilderPage page);
    void showGroupsOf(BuilderPage page);
    void setPageTexts(BuilderPage page);
    void recordCommand(int buttonId);
    void numberChanged();
    void display(BuilderPage page);
    void step(BuilderPage page, int by);
    void setNumberBox(int number);
    void checkDisplay();
    int16_t& current(BuilderPage page);
    bool& numberEdited(BuilderPage page);
    void showRecord(BuilderPage page);
    void fillEveryPage();
    void undoOrRedo(bool undo);
    void record(std::optional<RecordEdit> edit);

    // The fields (builderfields.cpp).
    void fill(int id, const char* modelText);
    QByteArray fieldText(int id);
    bool edited(int id) const { return edited_.count(id) > 0; }
    void storeField(int id, char*& target);
    void userChanged(int id);
    void checkWhatAFieldKeeps(int id);
    void showNotice();
    void noteAnswerLosses(const QString& typed, bool lossless);

    // The record pages (builderdecisions.cpp, builderquestions.cpp, builderrules.cpp).
    void showDecision();
    void insertDecisionCommand();
    void deleteDecisionCommand();
    void showQuestion();
    void fillAnswers();
    void addQuestionCommand();
    void deleteQuestionCommand();
    void editAnswerCommand();
    void addAnswerCommand();
    void removeAnswerCommand();
    void showRule();
    void storeRule();
    void showRuleOnRequest(int16_t index);
    void addRuleCommand();
    void deleteRuleCommand();
    void showRuleStatus();
    bool refuseFullList(bool added, const char* what);

    BuilderPage builderPage_ = BuilderPage::Context;
    int16_t currentDecision_ = 0;
    int16_t currentQuestion_ = 0;
    int16_t currentRule_ = 0;
    std::array<bool, 4> numberEdited_{};
    std::set<int> edited_;            // fields the user changed since they were filled or stored
    int filling_ = 0;                 // inside the Builder's own filling of a field
    std::map<int, QString> notices_;  // what a field cannot keep, by field
    EditHistory history_;
    bool placedFramed_ = false;
};

}  // namespace infero
