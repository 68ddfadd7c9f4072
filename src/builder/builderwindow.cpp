/*
 * Runs the Builder window: which of its four pages is visible, which record each page shows, and
 * how typed text, navigation and undo reach the model. The navigation row is shared, so its
 * buttons are first turned into the command of the page in view, which then comes back through
 * command(). Moving to another record follows one order: storeEdits writes the fields to the old
 * record, the page's index changes, then the fields and number box are filled again. Setting the
 * number box also raises a change notification, so the Display check and the numberEdited flag are
 * put right around it. Record operations go into history_ through record(), and undoOrRedo replays
 * them and refills the pages.
 */
#include "builder/builderwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <cstdlib>

#include "builder/builderids.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "rules/renumber.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero {

namespace {

// The control groups that the page switch shows and hides as units.
const std::vector<int> kContextGroup = {501, 502};
const std::vector<int> kDecisionsGroup = {401};
const std::vector<int> kQuestionsGroup = {301, 302, 303, 304, 305, 306, 307, 308, 309};
const std::vector<int> kRulesGroup = {201, 202, 203, 204, 205, 206, 207};
// Kept apart from the page groups because the three record pages share it. ID_NOTICE is in none of
// these lists, so a page switch leaves its visibility alone.
const std::vector<int> kNavigationRow = {701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712};

const std::vector<int>& groupOf(BuilderPage page) {
    switch (page) {
        case BuilderPage::Context:
            return kContextGroup;
        case BuilderPage::Decisions:
            return kDecisionsGroup;
        case BuilderPage::Questions:
            return kQuestionsGroup;
        case BuilderPage::Rules:
            break;
    }
    return kRulesGroup;
}

struct PageTexts {
    const char* kind;
    const char* display;
    const char* add;
    const char* del;
    const char* noSuchRecord;
};

// Context has no texts of its own and would get those of the rules, so switchPage skips
// setPageTexts for it.
const PageTexts& textsOf(BuilderPage page) {
    static const PageTexts decisions{"Decision", "Display Decision", "New Decision", "This Decision",
                                     "There is no such decision!"};
    static const PageTexts questions{"Question", "Display Question", "New Question", "This Question",
                                     "There is no such question!"};
    static const PageTexts rules{"Rule", "Display Rule", "New Rule", "This Rule", "There is no such rule!"};
    if (page == BuilderPage::Decisions) return decisions;
    if (page == BuilderPage::Questions) return questions;
    return rules;
}

// Commands of the Add, Del, Previous, Next buttons and the Display box, by record page.
struct PageCommands {
    int add, del, previous, next, display;
};

const PageCommands& commandsOf(BuilderPage page) {
    static const PageCommands decisions{CMD_INSERT_DECISION, CMD_DELETE_DECISION, CMD_PREVIOUS_DECISION,
                                        CMD_NEXT_DECISION, CMD_DISPLAY_DECISION};
    static const PageCommands questions{CMD_ADD_QUESTION, CMD_DELETE_QUESTION, CMD_PREVIOUS_QUESTION,
                                        CMD_NEXT_QUESTION, CMD_DISPLAY_QUESTION};
    static const PageCommands rules{CMD_ADD_RULE, CMD_DELETE_RULE, CMD_PREVIOUS_RULE, CMD_NEXT_RULE,
                                    CMD_DISPLAY_RULE};
    if (page == BuilderPage::Decisions) return decisions;
    if (page == BuilderPage::Questions) return questions;
    return rules;
}

// Reads the model's count afresh at each call, so a caller sees the list as it is after an add,
// delete or undo. Context has no records and gives 0.
int16_t countOf(BuilderPage page) {
    switch (page) {
        case BuilderPage::Decisions:
            return decisionCount;
        case BuilderPage::Questions:
            return questionCount;
        case BuilderPage::Rules:
            return ruleCount;
        case BuilderPage::Context:
            break;
    }
    return 0;
}

// The number box as the user typed it: blanks and a sign, then digits up to
// the first other character; no digits read as 0. At most 9 characters, so
// no number wraps.
long typedNumber(const QString& text) {
    // "12abc" reads as 12, "abc" as 0 and "-3" as -3; display refuses the last two as below 1. The
    // largest value, 999999999, fits a 32-bit long.
    const QByteArray digits = text.left(9).toLatin1();
    return std::strtol(digits.constData(), nullptr, 10);
}

void refreshOpenBuilder() {
    // The listener takes no argument, so the window is found through the global. When that holds
    // no Builder the cast gives null and nothing happens.
    if (auto* builder = dynamic_cast<BuilderWindow*>(builderWindow.data())) builder->refreshRule();
}

}  // namespace

QWidget* openBuilder(QWidget* owner) {
    return new BuilderWindow(owner);
}

BuilderWindow::BuilderWindow(QWidget* owner) : TemplateDialog("BUILDER_NEW_MESS", owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    for (int id :
         {ID_CONTEXT_TEXT, ID_DECISION_TEXT, ID_QUESTION_TEXT, ID_QUESTION_WHY, ID_RULE_IF, ID_RULE_WHY})
        setTextLimit(this, id, kMaxStoredText);
    setTextLimit(this, ID_RULE_THEN, 99);
    setTextLimit(this, ID_NUMBER_BOX, 9);
    // Tab goes on to the next control from a field of several lines too, as
    // it does in any dialog: a keyboard user is never caught in a field.
    for (auto* field : findChildren<QPlainTextEdit*>()) field->setTabChangesFocus(true);
    // A focused control sees a key before the window does, so undo and redo have to be caught on
    // each of these controls.
    for (int id : {ID_CONTEXT_TEXT, ID_DECISION_TEXT, ID_QUESTION_TEXT, ID_QUESTION_WHY, ID_RULE_IF,
                   ID_RULE_THEN, ID_RULE_WHY, ID_NUMBER_BOX, ID_ANSWERS})
        controlById(this, id)->installEventFilter(this);
    // The shortcuts serve the controls without the event filter, such as the buttons; a filtered
    // control takes the keys itself in eventFilter.
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    connect(undo, &QShortcut::activated, this, [this] { undoOrRedo(true); });
    auto* redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    connect(redo, &QShortcut::activated, this, [this] { undoOrRedo(false); });
    nameForAssistiveTechnology();
    placeOnScreen();
    openOnContextPage();
    // Set last, when the pages are filled, so that a refresh meets a finished window.
    setRuleRefreshListener(refreshOpenBuilder);
}

BuilderWindow::~BuilderWindow() {
    setRuleRefreshListener(nullptr);
}

// The fields and the small picture buttons have no text of their own: they
// take the names their labels give them on the screen.
void BuilderWindow::nameForAssistiveTechnology() {
    const std::vector<std::pair<int, const char*>> names = {{ID_CONTEXT_TEXT, "Context"},
                                                            {ID_DECISION_TEXT, "Decision text"},
                                                            {ID_QUESTION_TEXT, "Question text"},
                                                            {ID_QUESTION_WHY, "Question explanation"},
                                                            {ID_ANSWERS, "Answers"},
                                                            {ID_ADD_ANSWER, "Add answer"},
                                                            {ID_REMOVE_ANSWER, "Remove answer"},
                                                            {ID_RULE_IF, "IF"},
                                                            {ID_RULE_THEN, "THEN Decision"},
                                                            {ID_RULE_WHY, "Rule explanation"},
                                                            {ID_RULE_STATUS, "Rule status"},
                                                            {ID_NUMBER_BOX, "Number"},
                                                            {ID_PREVIOUS, "Previous"},
                                                            {ID_NEXT, "Next"},
                                                            {ID_NOTICE, "Notice"}};
    for (const auto& [id, name] : names) controlById(this, id)->setAccessibleName(name);
}

// Horizontally centred, standing on the bottom edge of the screen's work
// area, with its frame: placed again once the window manager has framed it.
void BuilderWindow::placeOnScreen() {
    // Without an owner the primary screen is used.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize framed = frameGeometry().size();
    // In a work area of 1920 by 1040 at (0, 0), a framed window of 800 by 300 goes to x = 560, y =
    // 740.
    move(area.x() + (area.width() - framed.width()) / 2, area.y() + area.height() - framed.height());
}

bool BuilderWindow::event(QEvent* event) {
    // The frame is known once the window manager has shown the window.
    if (event->type() == QEvent::WindowActivate && !placedFramed_ && frameGeometry() != geometry()) {
        // Done once only: later activations must not pull back a window the user has moved.
        placedFramed_ = true;
        placeOnScreen();
    }
    return TemplateDialog::event(event);
}

// On the Context page, each record page at its list's first record.
void BuilderWindow::openOnContextPage() {
    setChecked(this, ID_PAGE_CONTEXT, true);
    // builderPage_ already starts as Context, so only the visibility has to be set, without
    // switchPage.
    showGroupsOf(BuilderPage::Context);
    fillEveryPage();
    numberEdited_.fill(false);
}

bool BuilderWindow::command(int id) {
    switch (id) {
        case ID_PAGE_CONTEXT:
            switchPage(BuilderPage::Context);
            return true;
        case ID_PAGE_DECISIONS:
            switchPage(BuilderPage::Decisions);
            return true;
        case ID_PAGE_QUESTIONS:
            switchPage(BuilderPage::Questions);
            return true;
        case ID_PAGE_RULES:
            switchPage(BuilderPage::Rules);
            return true;
        case ID_ADD:
        case ID_DEL:
        case ID_PREVIOUS:
        case ID_NEXT:
        case ID_DISPLAY:
            // Goes on to recordCommand, which sends the page's own CMD_ id; the cases further down
            // carry that out.
            recordCommand(id);
            return true;
        case ID_ADD_ANSWER:
            addAnswerCommand();
            return true;
        case ID_REMOVE_ANSWER:
            removeAnswerCommand();
            return true;
        case ID_HELP:
            showHelp(this, HELP_BUILDER);
            return true;
        case ID_CANCEL:
            // Escape: the Builder closes only by a close request.
            return true;
        case CMD_INSERT_DECISION:
            insertDecisionCommand();
            return true;
        case CMD_DELETE_DECISION:
            deleteDecisionCommand();
            return true;
        case CMD_ADD_QUESTION:
            addQuestionCommand();
            return true;
        case CMD_DELETE_QUESTION:
            deleteQuestionCommand();
            return true;
        case CMD_ADD_RULE:
            addRuleCommand();
            return true;
        case CMD_DELETE_RULE:
            deleteRuleCommand();
            return true;
        case CMD_PREVIOUS_DECISION:
            step(BuilderPage::Decisions, -1);
            return true;
        case CMD_NEXT_DECISION:
            step(BuilderPage::Decisions, +1);
            return true;
        case CMD_PREVIOUS_QUESTION:
            step(BuilderPage::Questions, -1);
            return true;
        case CMD_NEXT_QUESTION:
            step(BuilderPage::Questions, +1);
            return true;
        case CMD_PREVIOUS_RULE:
            step(BuilderPage::Rules, -1);
            return true;
        case CMD_NEXT_RULE:
            step(BuilderPage::Rules, +1);
            return true;
        case CMD_DISPLAY_DECISION:
            display(BuilderPage::Decisions);
            return true;
        case CMD_DISPLAY_QUESTION:
            display(BuilderPage::Questions);
            return true;
        case CMD_DISPLAY_RULE:
            display(BuilderPage::Rules);
            return true;
    }
    return false;
}

bool BuilderWindow::notification(int id, Notification what) {
    if (what == Notification::DoubleClicked && id == ID_ANSWERS) {
        editAnswerCommand();
        return true;
    }
    if (what != Notification::Changed) return false;
    // Every set of the number box counts, the Builder's own included.
    if (id == ID_NUMBER_BOX) {
        numberChanged();
        return true;
    }
    // While filling_ is above 0 the change comes from the Builder's own filling. Counted as the
    // user's, it would mark an untouched field as edited and have it written back.
    if (filling_ == 0) userChanged(id);
    return true;
}

bool BuilderWindow::message(PrivateMessage& message) {
    switch (message.msg) {
        case PM_STORE_EDITS:
            storeEdits();
            return true;
        case PM_SHOW_RULE:
            // showRuleOnRequest ignores an index below 0 or from ruleCount on.
            showRuleOnRequest(static_cast<int16_t>(message.wParam));
            return true;
        case PM_REFRESH_RULE:
            refreshRule();
            return true;
    }
    return false;
}

bool BuilderWindow::closeRequest() {
    // The last chance to keep what was typed since the last store, as the fields go away with the
    // window.
    storeEdits();
    return true;
}

// Ctrl+Z and Ctrl+Shift+Z in a field undo its typing while it has some to
// undo; otherwise they undo and redo the Builder's record operations.
bool BuilderWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt first offers a key that may be a shortcut as ShortcutOverride and sends KeyPress
    // afterwards, so both have to be judged alike.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return TemplateDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
    if (!undo && !redo) return TemplateDialog::eventFilter(watched, event);
    // Stays false for the answers list, which is neither kind of text field, so there the keys go
    // straight to the record operations.
    bool typingToTakeBack = false;
    if (auto* line = qobject_cast<QLineEdit*>(watched))
        typingToTakeBack = undo ? line->isUndoAvailable() : line->isRedoAvailable();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(watched))
        typingToTakeBack = undo ? edit->document()->isUndoAvailable() : edit->document()->isRedoAvailable();
    if (typingToTakeBack) return TemplateDialog::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as a plain KeyPress instead of firing
        // the window's shortcut. That KeyPress comes back to this filter and reaches undoOrRedo
        // below, so the operation runs once.
        event->accept();
        return true;
    }
    undoOrRedo(undo);
    return true;
}

// Nothing is stored here: a hidden page keeps its fields as typed, and storeEdits covers every
// page whichever is visible.
void BuilderWindow::switchPage(BuilderPage page) {
    showGroupsOf(page);
    if (page != BuilderPage::Context) {
        // Set while builderPage_ still names the page being left: the number
        // change belongs to that page.
        setNumberBox(current(page) + 1);
        // Comes after setNumberBox, whose change notification can uncheck Display through
        // numberChanged.
        checkDisplay();
        setPageTexts(page);
    }
    builderPage_ = page;
}

void BuilderWindow::showGroupsOf(BuilderPage page) {
    for (BuilderPage each :
         {BuilderPage::Context, BuilderPage::Decisions, BuilderPage::Questions, BuilderPage::Rules}) {
        for (int id : groupOf(each)) controlById(this, id)->setVisible(each == page);
    }
    // The Context page holds a single text and no records, so the row has nothing to step through
    // there.
    for (int id : kNavigationRow) controlById(this, id)->setVisible(page != BuilderPage::Context);
}

void BuilderWindow::setPageTexts(BuilderPage page) {
    const PageTexts& texts = textsOf(page);
    setControlText(this, ID_RECORD_KIND, texts.kind);
    setControlText(this, ID_DISPLAY, texts.display);
    setControlText(this, ID_ADD_LABEL, texts.add);
    setControlText(this, ID_DEL_LABEL, texts.del);
}

void BuilderWindow::recordCommand(int buttonId) {
    // Without this test commandsOf would hand the Context page the commands of the rules.
    if (builderPage_ == BuilderPage::Context) return;
    const PageCommands& commands = commandsOf(builderPage_);
    const int id = buttonId == ID_ADD        ? commands.add
                   : buttonId == ID_DEL      ? commands.del
                   : buttonId == ID_PREVIOUS ? commands.previous
                   : buttonId == ID_NEXT     ? commands.next
                                             : commands.display;
    sendCommand(this, id);
}

// Only the first change since the flag was cleared unchecks Display; the flag then tells display()
// that there is a number to read. With record 4 shown, typing 7 unchecks Display, and pressing it
// shows index 6 and clears the flag.
void BuilderWindow::numberChanged() {
    if (builderPage_ == BuilderPage::Context) return;
    if (!numberEdited(builderPage_)) setChecked(this, ID_DISPLAY, false);
    numberEdited(builderPage_) = true;
}

void BuilderWindow::display(BuilderPage page) {
    // Pressing the box may have unchecked it, so the check is restored even when there is nothing
    // to do.
    checkDisplay();
    if (!numberEdited(page)) return;
    // Has to come before the index changes, since storeEdits writes to the record the index names.
    storeEdits();
    const long n = typedNumber(controlText(this, ID_NUMBER_BOX));
    // With five records 1 to 5 pass; with none every number is refused. The upper bound is an
    // int16_t, so the cast below loses nothing.
    if (n < 1 || n > countOf(page)) {
        messageBox(this, "Error", textsOf(page).noSuchRecord);
        setNumberBox(current(page) + 1);
        checkDisplay();
        return;
    }
    current(page) = static_cast<int16_t>(n - 1);
    // Replaces what was typed by the plain number: "007" or "7x" becomes "7".
    setNumberBox(static_cast<int>(n));
    showRecord(page);
    // Cleared only now, because setting the number box above has marked the page as edited again.
    numberEdited(page) = false;
    checkDisplay();
}

void BuilderWindow::step(BuilderPage page, int by) {
    int16_t& index = current(page);
    // With five records index 4 cannot go on, as 4 < 4 fails; in an empty list 0 < -1 fails too.
    const bool possible = by < 0 ? index > 0 : index < countOf(page) - 1;
    if (!possible) return;
    storeEdits();
    index = static_cast<int16_t>(index + by);
    // Set before the number box, so that numberChanged finds the flag already up and leaves
    // Display checked.
    numberEdited(page) = true;
    setNumberBox(index + 1);
    checkDisplay();
    showRecord(page);
}

// The resulting change is credited to the page in builderPage_, so callers that want the flag
// clear do that afterwards.
void BuilderWindow::setNumberBox(int number) {
    setControlText(this, ID_NUMBER_BOX, QString::number(number));
}

void BuilderWindow::checkDisplay() {
    setChecked(this, ID_DISPLAY, true);
}

// Returns a reference, so callers move the page's position by assigning to it. Any page but
// Decisions and Questions gives the rule index, so Context must not be passed.
int16_t& BuilderWindow::current(BuilderPage page) {
    if (page == BuilderPage::Decisions) return currentDecision_;
    if (page == BuilderPage::Questions) return currentQuestion_;
    return currentRule_;
}

bool& BuilderWindow::numberEdited(BuilderPage page) {
    // The page's enum value, 0 to 3, is the index into the four flags.
    return numberEdited_[static_cast<size_t>(page)];
}

void BuilderWindow::showRecord(BuilderPage page) {
    if (page == BuilderPage::Decisions) showDecision();
    if (page == BuilderPage::Questions) showQuestion();
    if (page == BuilderPage::Rules) showRule();
}

// Must run before an index moves or a list changes, as the fields are matched to records only by
// the current indices. An index can stand at 0 over an empty list, hence the bounds tests; the
// context text has no index and needs none.
void BuilderWindow::storeEdits() {
    if (decisionCount > 0 && currentDecision_ < decisionCount)
        storeField(ID_DECISION_TEXT, decisions[currentDecision_].text);
    if (questionCount > 0 && currentQuestion_ < questionCount) {
        storeField(ID_QUESTION_TEXT, questions[currentQuestion_].text);
        storeField(ID_QUESTION_WHY, questions[currentQuestion_].why);
    }
    if (ruleCount > 0 && currentRule_ < ruleCount) storeRule();
    storeField(ID_CONTEXT_TEXT, contextText);
}

void BuilderWindow::refreshRule() {
    if (ruleCount > 0) showRule();
    // The number box is shared, so it takes the rule's number only while the Rules page is the one
    // in view.
    if (builderPage_ == BuilderPage::Rules) {
        setNumberBox(currentRule_ + 1);
        checkDisplay();
    }
    numberEdited(BuilderPage::Rules) = false;
}

// After an undo or a redo every page shows its record again, and the page
// the operation was done on is shown at the record it left.
void BuilderWindow::undoOrRedo(bool undo) {
    if (undo ? !history_.canUndo() : !history_.canRedo()) return;
    // Typed text goes into its record first, while the indices still fit the lists; the undo or
    // redo may shift both.
    storeEdits();
    const RecordEdit* edit = undo ? history_.undo() : history_.redo();
    markModelChanged();
    const BuilderPage page = edit->page == RecordKind::Decision   ? BuilderPage::Decisions
                             : edit->page == RecordKind::Question ? BuilderPage::Questions
                                                                  : BuilderPage::Rules;
    const int16_t shown = undo ? edit->shownBefore : edit->shownAfter;
    // Clamped to the list as it is now: shown 5 with three records gives 2, and an empty list
    // gives -1, raised to 0.
    current(page) = std::max<int16_t>(0, std::min<int16_t>(shown, static_cast<int16_t>(countOf(page) - 1)));
    fillEveryPage();
    // The page buttons' ids run in the order of BuilderPage: Questions is 2, and 101 + 2 is
    // ID_PAGE_QUESTIONS.
    setChecked(this, static_cast<int>(ID_PAGE_CONTEXT) + static_cast<int>(page), true);
    switchPage(page);
    // switchPage has set the number box, which can mark this page as edited when it was already in
    // view.
    numberEdited(page) = false;
}

void BuilderWindow::fillEveryPage() {
    for (BuilderPage page : {BuilderPage::Decisions, BuilderPage::Questions, BuilderPage::Rules}) {
        int16_t& index = current(page);
        // An index past the end, as after a list has shrunk, goes back to the first record.
        if (index >= countOf(page)) index = 0;
        // showRecord reads the record at the index, so a page with an empty list is passed over.
        if (countOf(page) > 0) showRecord(page);
    }
    fill(ID_CONTEXT_TEXT, contextText);
}

void BuilderWindow::record(std::optional<RecordEdit> edit) {
    // An empty edit means that nothing was done, so it neither enters the history nor marks the
    // model as changed.
    if (!edit) return;
    history_.record(std::move(*edit));
    markModelChanged();
}

}  // namespace infero
