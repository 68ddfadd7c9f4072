// The command line: its three forms, and a model file named on it loaded
// through Load's steps once the About box of start-up has closed.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "shell/commandline.h"
#include "shell_support.h"
#include "ui/windows.h"

namespace infero::testing {
namespace {

// Checks how the words after the program's name become a start-up form, and what start-up then
// does with a model file. The first test is a plain table run through readCommandLine. The others
// share a fixture that resets the program's globals, scripts the click that closes the About box,
// and calls startProgram with the file. The load is expected only after that click, so the
// scripted step records whether anything had been loaded or reported before it. The tests then
// compare the globals, the caption and the message boxes with what Load would leave.
TEST(CommandLineTest, TakesOneModelFileHelpOrVersionAndNothingElse) {
    struct Case {
        QStringList words;
        CommandLineForm form;
        QString modelFile;
        QString problem;
    };
    const std::vector<Case> cases = {
        {{}, CommandLineForm::Start, {}, {}},
        {{"pets.rkb"}, CommandLineForm::OpenModel, "pets.rkb", {}},
        {{"/models/with space.rkb"}, CommandLineForm::OpenModel, "/models/with space.rkb", {}},
        {{"--help"}, CommandLineForm::Help, {}, {}},
        {{"--version"}, CommandLineForm::Version, {}, {}},
        {{"-h"}, CommandLineForm::Wrong, {}, "unknown option -h"},
        {{"--help", "pets.rkb"}, CommandLineForm::Wrong, {}, "only one model file can be opened"},
        {{"a.rkb", "b.rkb"}, CommandLineForm::Wrong, {}, "only one model file can be opened"},
    };
    for (const Case& c : cases) {
        const CommandLine line = readCommandLine(c.words);
        EXPECT_EQ(line.form, c.form) << c.words.join(' ').toStdString();
        EXPECT_EQ(line.modelFile, c.modelFile);
        EXPECT_EQ(line.problem, c.problem);
    }
}

class OpenOnStartTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        clearQuitMessage();
        modelFileName[0] = '\0';  // as the program starts
        registerWindowOpener(ModelWindow::Builder, [](QWidget* owner) { return new FakeBuilder(owner); });
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        // The window goes before the builder it may own. If it took the builder along, the pointer
        // is null by now and the delete does nothing.
        window.reset();
        delete builderWindow.data();
        registerWindowOpener(ModelWindow::Builder, nullptr);
        clearQuitMessage();
        ModelTest::TearDown();
    }

    // Starts the program as `infero FILE` does and closes its About box.
    void startWith(const QString& file) {
        Script script;
        // The click is scripted before startProgram because the box is modal and can only be
        // answered by a step already waiting.
        clickInNextModal(script, ID_OK, [this](QWidget* about) {
            aboutCaption = about->windowTitle();
            // A finished load would set modelLoaded and a failed one would show a box, so one flag
            // covers both outcomes.
            loadedUnderTheAboutBox = modelLoaded == 1 || !boxes.shown.empty();
        });
        window = startProgram(file);
        // The load follows the closing of the box, so the wait ends only when the click is done
        // and no modal window is left.
        ASSERT_TRUE(waitFor([&] { return script.done() && !QApplication::activeModalWidget(); }));
    }

    QTemporaryDir folder;
    ScriptedBoxes boxes;
    ScopedMessageBoxAnswerer boxSeam{&boxes};
    std::unique_ptr<MainWindow> window;
    QString aboutCaption;
    // Starts as true so that a test fails if the scripted step never runs.
    bool loadedUnderTheAboutBox = true;
};

TEST_F(OpenOnStartTest, AModelNamedOnTheCommandLineIsLoadedAfterTheAboutBox) {
    installTestModel({std::nullopt, {"Sunny", "Rainy"}, {{"Sky?", {"blue", "gray"}, "why"}}, {}});
    // writeKnowledgeBase takes no argument; it finds its target in the global saveFileName.
    std::strcpy(saveFileName, QFile::encodeName(folder.filePath("weather.rkb")).constData());
    ASSERT_EQ(writeKnowledgeBase(), 1);
    // With memory cleared, the two decisions counted below can only have come from the file.
    clearTestModel();

    // A name relative to the current folder is loaded under its full path, as
    // the file dialog would give it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    startWith("weather.rkb");
    // An ASSERT that fails inside startWith returns only from startWith, so the old folder is
    // restored in that case too.
    QDir::setCurrent(before);

    EXPECT_EQ(aboutCaption, "About");
    EXPECT_FALSE(loadedUnderTheAboutBox);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(modelLoaded, 1);
    EXPECT_EQ(decisionCount, 2);
    EXPECT_STREQ(modelFileName, QFile::encodeName(folder.filePath("weather.rkb")).constData());
    EXPECT_EQ(window->windowTitle(), "Infero - " + folder.filePath("weather.rkb"));
    EXPECT_STREQ(trailText, "The model is not running yet.");
    EXPECT_NE(builderWindow, nullptr);
}

TEST_F(OpenOnStartTest, AFileThatCannotBeReadShowsLoadsMessageAndLeavesTheEmptyStart) {
    QFile damaged(folder.filePath("damaged.rkb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("NOTINFERO and some bytes");
    damaged.close();
    for (const auto& [file, message] :
         {std::pair{folder.filePath("damaged.rkb"), "Error while reading: This is not a infero file!"},
          std::pair{folder.filePath("missing.rkb"), "Error while reading: Could not open file!"}}) {
        boxes.shown.clear();
        startWith(file);
        EXPECT_FALSE(loadedUnderTheAboutBox);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error");
        EXPECT_EQ(boxes.shown[0].text, message);
        EXPECT_EQ(modelLoaded, 0);
        EXPECT_STREQ(modelFileName, "");
        EXPECT_EQ(window->windowTitle(), "Infero");
        EXPECT_EQ(builderWindow, nullptr);
        // The next round starts the program again and needs the previous main window gone.
        window.reset();
    }
}

}  // namespace
}  // namespace infero::testing
