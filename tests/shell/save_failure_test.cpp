// Save and Save As when the file cannot be written: one "Error" box in the
// program's words, the file on disk as it was, and the model still marked
// as changed so that nothing lets the user believe it is safe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string>

#include "kb/model.h"
#include "shell_support.h"
#include "support/model_fixture.h"
#include "ui/messages.h"

namespace infero::testing {
namespace {

using namespace std::string_literals;

// Makes Save, Save As and Export fail on real files and checks that the old contents survive. The
// fixture writes a known model.rkb, loads a changed model in memory, and the tests then save to
// impossible paths or under a small file size limit. The byte helpers compare files before and
// after, and a shared check covers the error box, the old file, the changed mark and leftover
// files.
std::string bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// An existing file is emptied first, and the data is on disk when the QFile goes out of scope. A
// failed ASSERT leaves only this helper, not the calling test.
void writeBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class SaveFailureTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        writeBytes(oldFile, oldBytes);
        // The context alone is 20000 bytes, far above the 4096 allowed later, so a save under the
        // limit fails part of the way through.
        installTestModel({.context = std::string(20000, 'c'),
                          .decisions = {"the new decision"},
                          .questions = {{"Q", {"yes", "no"}, "why"}},
                          .rules = {{"IF q1a1 THEN D1", ""}}});
        modelLoaded = 1;
        modelChanged = 1;
        boxes.shown.clear();
    }

    void nameModel(const QString& path) {
        std::snprintf(modelFileName, sizeof modelFileName, "%s", QFile::encodeName(path).constData());
    }

    void expectOneError(const char* text) {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error");
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_EQ(bytesOf(oldFile), oldBytes);
        EXPECT_EQ(modelChanged, 1);
        // Hidden files are listed as well, so a temporary file left behind by a failed save would
        // be found. Folders are not listed, which lets a test create one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"model.rkb"});
    }

    // Runs the command with files limited to 4096 bytes.
    void commandOnAFullDisk(int id) {
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write return an error that the program can report.
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // Only the soft limit is lowered. The hard limit stays, because an ordinary process could
        // not raise it again afterwards.
        const rlimit small{4096, previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
        command(id);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, previousHandler);
    }

    QTemporaryDir folder;
    // Uses folder, so it has to be declared after it: members are initialized in the order of
    // declaration.
    const QString oldFile = folder.filePath("model.rkb");
    // The s suffix keeps the zero bytes, giving 10 + 8 = 18 bytes. A plain C string would end at
    // the first zero.
    const std::string oldBytes = "DXAQINFERO\0\0\0\0\0\0\0\0"s;
};

TEST_F(SaveFailureTest, SaveToPlacesThatCannotBeWritten) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    // Three different obstacles: the target is itself a folder, its parent is a regular file, and
    // its parent does not exist.
    for (const QString& path : {folder.filePath("folder"), folder.filePath("model.rkb/inside.rkb"),
                                folder.filePath("missing/model.rkb")}) {
        SCOPED_TRACE(path.toStdString());
        boxes.shown.clear();
        nameModel(path);
        command(CMD_SAVE);
        expectOneError("Could not create file!");
    }
}

TEST_F(SaveFailureTest, SaveAsOntoAFullDisk) {
    files.choices.push_back(oldFile);
    boxes.answers = {ANSWER_OK, ANSWER_OK};  // overwrite, then the error
    commandOnAFullDisk(CMD_SAVE_AS);

    const auto errors = std::count_if(boxes.shown.begin(), boxes.shown.end(),
                                      [](const ShownBox& box) { return box.title == "Error"; });
    EXPECT_EQ(errors, 1);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "Could not write file! The disk may be full.");
    // The overwrite question came first, so all but the last box are dropped before the shared
    // check, which wants exactly one.
    boxes.shown.erase(boxes.shown.begin(), boxes.shown.end() - 1);
    expectOneError("Could not write file! The disk may be full.");
}

// A name this long leaves no room for a temporary name that holds it whole.
TEST_F(SaveFailureTest, ExportOntoAFullDiskKeepsTheOldExport) {
    // 250 + 4 = 254 characters, just under the 255 that common file systems allow for a name.
    const QString name = QString(250, 'x') + ".txt";
    const QString oldExport = folder.filePath(name);
    writeBytes(oldExport, "the old export");
    files.choices.push_back(oldExport);
    boxes.answers = {ANSWER_OK, ANSWER_OK};  // overwrite, then the error
    commandOnAFullDisk(CMD_EXPORT);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().title, "Error");
    EXPECT_EQ(boxes.shown.back().text, "Couldn't write to file!");
    EXPECT_EQ(bytesOf(oldExport), "the old export");
    // QDir sorts by name unless told otherwise, so model.rkb comes before the name made of x. A
    // third entry would be a leftover temporary file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"model.rkb", name}));
}

}  // namespace
}  // namespace infero::testing
