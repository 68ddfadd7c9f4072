// The main window's commands as the user meets them: start-up, the commands
// that need a model, New, Load, Save, Save As and Export with their prompts,
// the quit flow, the Optimizations box, hints and the status line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "shell/mainwindow.h"
#include "shell/statusline.h"
#include "shell_support.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Drives the main window through its command ids and checks what the user would see. A test
// usually puts a model straight into the globals, queues replies in boxes.answers and
// files.choices, and then calls command or closes the window. The replies are used up in order by
// the prompts, and the fakes record each box and file dialog for the checks that follow. Outcomes
// are read from the shared globals, the caption and the files in a temporary folder. Real modal
// boxes are answered by a Script, which has to be set up before the command that opens them.
class MainWindowTest : public ProgramWithFakeBuilderTest {
protected:
    void SetUp() override {
        ProgramWithFakeBuilderTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const char* name) const { return folder.filePath(name); }

    // A loaded model of two decisions, as Load would leave it.
    void loadTwoDecisionModel(const QString& file) {
        // The caption is left alone, so after this helper it still reads "Infero" until a command
        // or the test sets it. modelChanged is not touched either; a test that wants the save
        // prompt sets it to 1 itself.
        installTestModel({std::nullopt, {"Sunny", "Rainy"}, {{"Sky?", {"blue", "gray"}, "why"}}, {}});
        modelLoaded = 1;
        std::strcpy(modelFileName, QFile::encodeName(file).constData());
    }

    // Comparing the whole list checks the number of boxes and their order at once.
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const ShownBox& box : boxes.shown) result.push_back(box.title);
        return result;
    }

    QTemporaryDir folder;
};

TEST_F(MainWindowTest, StartUpShowsTheMaximizedMainWindowWithTheAboutBoxFirst) {
    EXPECT_EQ(window->windowTitle(), "Infero");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(mainWindow, window.get());
    EXPECT_STREQ(trailText, "No model is loaded.");
    EXPECT_EQ(shortCircuit, 1);
    EXPECT_EQ(depthOptimization, 0);
    EXPECT_EQ(modelLoaded, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(firstModalCaption, "About");
    EXPECT_TRUE(mainWindowShownUnderIt);

    Script script;
    QString caption;
    // The click is queued before the command, since the About box is modal and holds the command
    // until it is closed.
    clickInNextModal(script, ID_OK, [&](QWidget* modal) { caption = modal->windowTitle(); });
    command(CMD_ABOUT);
    EXPECT_EQ(caption, "About");
}

TEST_F(MainWindowTest, CommandsThatNeedAModelRefuseWithoutOne) {
    for (int id : {CMD_BUILDER, CMD_LIST, CMD_TRAIL, CMD_QUERY, CMD_EXPORT, CMD_SAVE, CMD_SAVE_AS}) {
        // Emptied in each round so that the size of 1 below belongs to this command alone.
        boxes.shown.clear();
        command(id);
        ASSERT_EQ(boxes.shown.size(), 1u) << id;
        EXPECT_EQ(boxes.shown[0].title, "Error");
        EXPECT_EQ(boxes.shown[0].text, "You must either load or create a model");
    }
    // Export and Save As refuse before they get as far as the file dialog.
    EXPECT_EQ(files.asked, 0);
    EXPECT_EQ(builderWindow, nullptr);
}

TEST_F(MainWindowTest, NewWithoutAModelAsksOnlyForTheFileAndWritesNothing) {
    // The name is given without an extension. The checks below expect first.rkb, so the command
    // has to add it.
    files.choices = {path("first")};
    command(CMD_NEW);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(files.proposed, std::vector<QString>{"expert.rkb"});
    EXPECT_EQ(files.lastFilters, QStringList{"Expert Knowledge base (*.rkb)"});
    EXPECT_EQ(files.lastTitle, "Expert System");
    EXPECT_EQ(window->windowTitle(), "Infero - " + path("first.rkb"));
    EXPECT_STREQ(modelFileName, QFile::encodeName(path("first.rkb")).constData());
    // New only takes over the name; the file comes into being with the first save.
    EXPECT_FALSE(QFile::exists(path("first.rkb")));
    EXPECT_STREQ(trailText, "The model is not running yet.");
    EXPECT_EQ(modelLoaded, 1);
    EXPECT_EQ(modelChanged, 0);
    EXPECT_EQ(decisionCount, 1);
    EXPECT_NE(builderWindow, nullptr);
}

TEST_F(MainWindowTest, NewWithAModelConfirmsAndACancelledFileDialogKeepsTheOldModel) {
    loadTwoDecisionModel(path("old.rkb"));
    // Opened so that the check for a null builderWindow below proves that New closed it, even
    // though the dialog was then cancelled.
    openModelWindow(ModelWindow::Builder, window.get());
    // files.choices stays empty, which the fake file dialog treats as a cancel.
    boxes.answers = {ANSWER_OK};
    command(CMD_NEW);
    ASSERT_EQ(boxes.shown.size(), 1u);  // no save prompt: nothing was edited
    EXPECT_EQ(boxes.shown[0].title, "Warning");
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to create a new model?");
    EXPECT_EQ(boxes.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(files.proposed, std::vector<QString>{"expert.rkb"});
    // Cancelled, the old model keeps its name and caption: a Save writes its own file.
    EXPECT_STREQ(modelFileName, QFile::encodeName(path("old.rkb")).constData());
    // The helper set no caption, so "Infero" here means that the cancelled New did not write one.
    EXPECT_EQ(window->windowTitle(), "Infero");
    EXPECT_EQ(decisionCount, 2);
    EXPECT_EQ(builderWindow, nullptr);
    command(CMD_SAVE);
    EXPECT_TRUE(QFile::exists(path("old.rkb")));
    // This is the proposed name, relative to the current folder. It would exist if the cancelled
    // proposal had been taken over as the model's name.
    EXPECT_FALSE(QFile::exists("expert.rkb"));

    boxes.shown.clear();
    boxes.answers = {ANSWER_CANCEL};
    command(CMD_NEW);
    // Still 1 from the first New: Cancel at the warning ends the command before the file dialog.
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MainWindowTest, TheSavePromptSavesBeforeTheNewModelReplacesTheOldOne) {
    loadTwoDecisionModel(path("old.rkb"));
    modelChanged = 1;
    // OK goes to the warning and Yes to the save prompt, in the order in which the boxes appear.
    boxes.answers = {ANSWER_OK, ANSWER_YES};
    files.choices = {path("new.rkb")};
    command(CMD_NEW);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Warning", "Quit"}));
    EXPECT_EQ(boxes.shown[1].text, "Model changed: Save?");
    EXPECT_EQ(boxes.shown[1].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(decisionCount, 1);
    // Reading the old file back replaces the new model in memory, so decisionCount goes from 1 to
    // 2. That shows the file holds the old model and was written before the replacement.
    ASSERT_TRUE(readKnowledgeBase(QFile::encodeName(path("old.rkb")).constData())) << errorText;
    EXPECT_EQ(decisionCount, 2);
    EXPECT_STREQ(decisions[1].text, "Rainy");
}

TEST_F(MainWindowTest, CancelAtTheSavePromptOrAFailedSaveChangesNothing) {
    // The folder in this path is never created, so a save to it has to fail.
    loadTwoDecisionModel(path("missing/folder/old.rkb"));
    modelChanged = 1;
    boxes.answers = {ANSWER_OK, ANSWER_CANCEL};
    command(CMD_LOAD);
    // Cancel at the save prompt stops Load before a file is asked for.
    EXPECT_EQ(files.asked, 0);
    EXPECT_EQ(modelChanged, 1);

    // Yes, but the file cannot be written: the model must not be replaced.
    boxes.shown.clear();
    boxes.answers = {ANSWER_OK, ANSWER_YES};
    command(CMD_NEW);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Warning", "Quit", "Error"}));
    EXPECT_EQ(boxes.shown[2].text, "Could not create file!");
    // The failed save also ends New before its file dialog. Going on would throw away edits that
    // are stored nowhere.
    EXPECT_EQ(files.asked, 0);
    EXPECT_EQ(decisionCount, 2);
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(MainWindowTest, LoadReadsTheFileAndOpensTheBuilder) {
    loadTwoDecisionModel(path("two.rkb"));
    // Save is used here to produce the file that Load reads afterwards.
    command(CMD_SAVE);
    ASSERT_TRUE(boxes.shown.empty());
    // Without this the model would still be in memory, and the checks below would pass even if
    // Load read nothing.
    clearTestModel();

    files.choices = {path("two.rkb")};
    command(CMD_LOAD);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(modelLoaded, 1);
    EXPECT_EQ(modelChanged, 0);
    EXPECT_EQ(decisionCount, 2);
    EXPECT_EQ(window->windowTitle(), "Infero - " + path("two.rkb"));
    EXPECT_STREQ(trailText, "The model is not running yet.");
    EXPECT_NE(builderWindow, nullptr);
}

TEST_F(MainWindowTest, ADamagedFileIsReportedAndThePreviousModelKeepsItsName) {
    loadTwoDecisionModel(path("good.rkb"));
    // Set by hand because the helper leaves the caption alone. The test needs a caption it can see
    // being kept.
    window->setWindowTitle("Infero - " + path("good.rkb"));
    QFile damaged(path("damaged.rkb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("NOTINFERO and some bytes");
    damaged.close();

    // One answer is enough: modelChanged is 0, so the save prompt is skipped and only the warning
    // needs a reply.
    boxes.answers = {ANSWER_OK};
    files.choices = {path("damaged.rkb")};
    command(CMD_LOAD);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Warning", "Error"}));
    EXPECT_EQ(boxes.shown[1].text, "Error while reading: This is not a infero file!");
    // The two decisions of the good model are still there, so a failed read must not leave a
    // half-replaced model behind.
    EXPECT_EQ(decisionCount, 2);
    EXPECT_EQ(modelLoaded, 1);
    EXPECT_STREQ(modelFileName, QFile::encodeName(path("good.rkb")).constData());
    EXPECT_EQ(window->windowTitle(), "Infero - " + path("good.rkb"));
    EXPECT_EQ(builderWindow, nullptr);

    // So Save writes the model to its own file, never over the damaged one.
    command(CMD_SAVE);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), QByteArray("NOTINFERO and some bytes"));
}

TEST_F(MainWindowTest, ACancelledLoadKeepsTheModelWithItsWindowsClosed) {
    loadTwoDecisionModel(path("two.rkb"));
    openModelWindow(ModelWindow::Builder, window.get());
    modelChanged = 1;
    // No declines the save but does not yet discard the edits. The file dialog is then cancelled,
    // so modelChanged has to remain 1 or a later quit would drop them without asking.
    boxes.answers = {ANSWER_OK, ANSWER_NO};
    command(CMD_LOAD);
    EXPECT_EQ(boxes.shown[0].text, "Are you sure you want to load a new model?");
    EXPECT_EQ(files.asked, 1);
    EXPECT_EQ(builderWindow, nullptr);
    EXPECT_EQ(decisionCount, 2);
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(MainWindowTest, SaveStoresTheBuildersEditsAndShowsAFailedWrite) {
    loadTwoDecisionModel(path("saved.rkb"));
    openModelWindow(ModelWindow::Builder, window.get());
    modelChanged = 1;
    command(CMD_SAVE);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(modelChanged, 0);
    EXPECT_TRUE(QFile::exists(path("saved.rkb")));
    // The first message the builder gets is the request to store its edits. It has to come before
    // the write, or text still in its fields would be missing from the file.
    EXPECT_EQ(FakeBuilder::received.front(), (std::pair<int, intptr_t>{PM_STORE_EDITS, 0}));

    std::strcpy(modelFileName, QFile::encodeName(path("no/such/folder/x.rkb")).constData());
    modelChanged = 1;
    command(CMD_SAVE);
    ASSERT_EQ(titles(), std::vector<std::string>{"Error"});
    EXPECT_EQ(boxes.shown[0].text, "Could not create file!");
    // The mark is cleared only by a successful write, so the user is still offered a save later.
    EXPECT_EQ(modelChanged, 1);
}

TEST_F(MainWindowTest, SaveRefusesANameTooLongForTheFileWriterInsteadOfCuttingIt) {
    // The name is 120 + 4 = 124 characters, which common file systems accept as a file name. The
    // refusal therefore comes from the program's own limit on the whole path.
    loadTwoDecisionModel(path(std::string(120, 'n').append(".rkb").c_str()));
    modelChanged = 1;
    command(CMD_SAVE);
    ASSERT_EQ(titles(), std::vector<std::string>{"Error"});
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(boxes.shown[0].text.rfind("The file name is too long to save to", 0), 0u);
    EXPECT_EQ(modelChanged, 1);
    // An empty folder shows that no file with a shortened name was written.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(MainWindowTest, SaveAsProposesTheCurrentNameAndFollowsTheNewOne) {
    loadTwoDecisionModel(path("one.rkb"));
    // With no choice queued the dialog is cancelled, so this first call checks the proposed name
    // and that nothing is written or renamed.
    command(CMD_SAVE_AS);
    EXPECT_EQ(files.proposed, std::vector<QString>{path("one.rkb")});
    EXPECT_FALSE(QFile::exists(path("one.rkb")));
    EXPECT_STREQ(modelFileName, QFile::encodeName(path("one.rkb")).constData());

    files.choices = {path("two")};
    command(CMD_SAVE_AS);
    EXPECT_TRUE(QFile::exists(path("two.rkb")));
    EXPECT_EQ(window->windowTitle(), "Infero - " + path("two.rkb"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindowTest, AFailedSaveAsKeepsTheNameAndCaptionAndTheNextSaveWritesTheModelsOwnFile) {
    loadTwoDecisionModel(path("own.rkb"));
    window->setWindowTitle("Infero - " + path("own.rkb"));
    modelChanged = 1;
    const QString tooLong = path(std::string(120, 'x').c_str());
    // The first path fails because its folder is missing, the second because of its length. Both
    // must leave the model tied to own.rkb.
    for (const QString& failing : {path("missing/model.rkb"), tooLong}) {
        SCOPED_TRACE(failing.toStdString());
        boxes.shown.clear();
        files.choices = {failing};
        command(CMD_SAVE_AS);
        ASSERT_EQ(titles(), std::vector<std::string>{"Error"});
        EXPECT_STREQ(modelFileName, QFile::encodeName(path("own.rkb")).constData());
        EXPECT_EQ(window->windowTitle(), "Infero - " + path("own.rkb"));
        EXPECT_EQ(modelChanged, 1);
    }
    // The name was passed without an extension, so the file to look for is the one with ".rkb"
    // added.
    EXPECT_FALSE(QFile::exists(tooLong + ".rkb"));
    boxes.shown.clear();
    // The save at the end proves that the kept name is really used, not just displayed.
    command(CMD_SAVE);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(QFile::exists(path("own.rkb")));
    EXPECT_EQ(modelChanged, 0);
}

TEST_F(MainWindowTest, ExportProposesExportTxtAndReportsAFailure) {
    loadTwoDecisionModel(path("m.rkb"));
    // Cancelled for want of a choice; this call only records what the dialog proposes.
    command(CMD_EXPORT);
    EXPECT_EQ(files.proposed, std::vector<QString>{"export.txt"});
    EXPECT_EQ(files.lastFilters, QStringList{"Expert Text (*.txt)"});
    EXPECT_EQ(files.lastExtension, "txt");

    // One choice for each of the two exports below: the first can be written, the second lies in a
    // folder that does not exist.
    files.choices = {path("out"), path("no/such/folder/out.txt")};
    command(CMD_EXPORT);
    EXPECT_TRUE(QFile::exists(path("out.txt")));
    EXPECT_TRUE(boxes.shown.empty());
    command(CMD_EXPORT);
    EXPECT_EQ(titles(), std::vector<std::string>{"Error"});
}

TEST_F(MainWindowTest, TheQuitFlowAsksThenOffersToSave) {
    // Cancel at the first question keeps the window open and posts no quit.
    boxes.answers = {ANSWER_CANCEL};
    window->close();
    EXPECT_EQ(boxes.shown.at(0).title, "Quit");
    EXPECT_EQ(boxes.shown.at(0).text, "Are you sure you want to quit Infero?");
    EXPECT_FALSE(quitPosted());
    EXPECT_TRUE(window->isVisible());

    loadTwoDecisionModel(path("q.rkb"));
    modelChanged = 1;
    boxes.shown.clear();
    boxes.answers = {ANSWER_OK, ANSWER_CANCEL};
    command(CMD_QUIT);
    // The quit command may show its boxes only after command has returned, so the test waits until
    // both have appeared.
    ASSERT_TRUE(waitFor([&] { return boxes.shown.size() == 2; }));
    EXPECT_EQ(boxes.shown[1].text, "Model changed: Save?");
    EXPECT_FALSE(quitPosted());

    boxes.shown.clear();
    boxes.answers = {ANSWER_OK, ANSWER_YES};
    window->close();
    EXPECT_TRUE(quitPosted());
    EXPECT_TRUE(QFile::exists(path("q.rkb")));
    // The toolbar is gone once the quit is accepted, so code that runs after the close must expect
    // a null pointer here.
    EXPECT_EQ(window->toolbar(), nullptr);
}

TEST_F(MainWindowTest, ClosingDuringAConsultationAsksNothing) {
    // Set by hand to stand for a running consultation. In that state the close posts the quit
    // without the usual question.
    consulting = 1;
    window->close();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(quitPosted());
}

TEST_F(MainWindowTest, DuringAConsultationNewLoadAndBuilderDoNothing) {
    loadTwoDecisionModel(path("c.rkb"));
    // A model is loaded, so the missing error boxes are due to consulting and not to the check for
    // a model.
    consulting = 1;
    for (int id : {CMD_NEW, CMD_LOAD, CMD_BUILDER, CMD_QUERY}) command(id);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(files.asked, 0);
    EXPECT_EQ(builderWindow, nullptr);
    EXPECT_EQ(decisionCount, 2);
}

TEST_F(MainWindowTest, TheOptimizationsBoxTogglesAtOnceAndTheOptionsOutliveNew) {
    Script script;
    bool shownChecked[2] = {};
    script.then([] { return QApplication::activeModalWidget() != nullptr; },
                [&] {
                    QWidget* box = QApplication::activeModalWidget();
                    shownChecked[0] = isChecked(box, 101);
                    shownChecked[1] = isChecked(box, 102);
                    clickControl(box, 101);
                    // Three clicks take option 102 from off to on, off and on again, while the
                    // single click on 101 takes it from on to off. The globals are therefore
                    // expected to be 1 and 0, which a control that can only be switched on would
                    // not give.
                    clickControl(box, 102);
                    clickControl(box, 102);
                    clickControl(box, 102);
                    clickControl(box, ID_HELP);
                    clickControl(box, ID_OK);
                });
    command(CMD_OPTIMIZATIONS);
    EXPECT_TRUE(shownChecked[0]);
    EXPECT_FALSE(shownChecked[1]);
    EXPECT_EQ(shortCircuit, 0);
    EXPECT_EQ(depthOptimization, 1);
    EXPECT_EQ(help.contexts, std::vector<int>{6});

    files.choices = {path("n")};
    // New builds a fresh model but must not put the two options back to their start-up values of 1
    // and 0.
    command(CMD_NEW);
    EXPECT_EQ(shortCircuit, 0);
    EXPECT_EQ(depthOptimization, 1);
}

TEST_F(MainWindowTest, MainIndexOpensHelpAtTheFirstTopicAndClipboardCommandsNeedTheBuilder) {
    command(CMD_MAIN_INDEX);
    EXPECT_EQ(help.contexts, std::vector<int>{1});
    // These commands are expected to do nothing at all without a builder: no error box and no
    // window opened for them.
    for (int id : {CMD_CUT, CMD_COPY, CMD_PASTE}) command(id);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(builderWindow, nullptr);
}

TEST_F(MainWindowTest, TheMenuSendsItsCommandsAndHintsReachTheStatusLine) {
    QAction* list = menuAction(window->menuBar(), CMD_LIST);
    ASSERT_NE(list, nullptr);
    // No model is loaded, so the error box is the proof that the menu entry reached the command.
    list->trigger();
    EXPECT_EQ(titles(), std::vector<std::string>{"Error"});

    postMessage(window.get(), PM_STATUS_HINT, 2207);
    // The hint is posted, not sent, so it takes effect only when the queue is emptied.
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_EQ(window->statusLine()->text(), "Save expert knowledge base to disk...");

    // A toolbar button posts its command to the main window.
    boxes.shown.clear();
    clickControl(window->toolbar(), 2210);
    // Called without a receiver, so that posted events are delivered whichever object they are
    // meant for.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(titles(), std::vector<std::string>{"Error"});
}

TEST_F(MainWindowTest, TheStatusLineFollowsTheClientAreaAndAResizeClearsTheHint) {
    postMessage(window.get(), PM_STATUS_HINT, 2206);
    QCoreApplication::sendPostedEvents(window.get());
    window->showNormal();
    window->resize(640, 480);
    // The requested 480 is the height of the whole window. The client area falls below it once the
    // new layout has taken effect.
    ASSERT_TRUE(waitFor([&] { return window->clientArea()->height() < 480; }));
    QCoreApplication::sendPostedEvents();
    const int charHeight = window->metrics().charHeight;
    const int lineHeight = static_cast<int>(charHeight * 1.5);
    QWidget* line = window->statusLine()->widget();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parentWidget(), window->clientArea());
    // The difference is cut to an integer as a whole. With a client height of 400 and a charHeight
    // of 15 it is 400 - 22.5 = 377.5, so y is 377, whereas subtracting the already cut lineHeight
    // of 22 would give 378.
    EXPECT_EQ(line->y(), static_cast<int>(window->clientArea()->height() - charHeight * 1.5));
    EXPECT_EQ(line->height(), lineHeight);
    // A cleared line holds one space, not an empty string.
    EXPECT_EQ(window->statusLine()->text(), " ");
}

}  // namespace
}  // namespace infero::testing
