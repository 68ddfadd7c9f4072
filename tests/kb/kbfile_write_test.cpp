/*
 * Checks writeKnowledgeBase, which takes its path from the global saveFileName and the model from
 * the other globals. saveTo fills that buffer and saves; the tests then compare the bytes on disk,
 * the texts read back, the error message and the names left in the folder. After a refused or
 * failed save the old file must be unchanged and nothing new may lie beside it. Links, permissions
 * and the umask are covered as well.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::currentTexts;
using testing::dataFile;
using testing::ModelTexts;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

const char* kCannotCreate = "Could not create file!";

class WriteKnowledgeBaseTest : public testing::ModelTest {
protected:
    TempDir dir;
    const std::string oldBytes = readFile(dataFile("small_model.rkb"));

    int16_t saveTo(const std::string& path) {
        // snprintf would cut a longer path without a word and the save would go to another name.
        // Strictly less leaves room for the terminator.
        EXPECT_LT(path.size(), sizeof saveFileName);
        std::snprintf(saveFileName, sizeof saveFileName, "%s", path.c_str());
        return writeKnowledgeBase();
    }

    void installRichModel() {
        // Holds a context ending in a line break, an empty text between others, bytes above 0x7f,
        // and questions with two, no and four answers, one of them empty.
        testing::installTestModel({.context = "Line one\r\nLine two\r\n",
                                   .decisions = {"Caf\xe9 au lait", "", "\x80\x9f\xff high bytes"},
                                   .questions = {{"Two answers?", {"yes", "no"}, "Because.\r\nReally."},
                                                 {"No answers at all", {}, ""},
                                                 {"Many", {"a", "", "c\r\nd", "e"}, "w"}},
                                   .rules = {{"IF q1a1 THEN D1", "r1"}, {"IF d1 and not q3a2 THEN D3", ""}}});
    }
};

TEST_F(WriteKnowledgeBaseTest, NewModelIsTheThirtySixByteFile) {
    createNewModel();
    ASSERT_EQ(saveTo(dir.file("new.rkb")), 1) << errorText;
    // The 36 bytes are 10 of magic, 2 of context length, 2 for each of the three counts, 4 for the
    // decision, 8 for the question and 6 for the rule.
    EXPECT_EQ(readFile(dir.file("new.rkb")), readFile(dataFile("new_model.rkb")));

    // Null texts, the context among them, come back as empty texts.
    ASSERT_EQ(readKnowledgeBase(dir.file("new.rkb").c_str()), 1);
    // The inner parentheses are needed because the macro would otherwise split its argument at the
    // commas between the braces.
    EXPECT_TRUE(currentTexts() == (ModelTexts{"", {""}, {{"", "", {}}}, {{"", ""}}}));
}

TEST_F(WriteKnowledgeBaseTest, RichModelComesBackTextForText) {
    installRichModel();
    const ModelTexts written = currentTexts();
    // Another model already has this name, so a save that changed nothing would read back as the
    // wrong texts.
    writeFile(dir.file("model.rkb"), oldBytes + std::string(500, 'x'));
    ASSERT_EQ(saveTo(dir.file("model.rkb")), 1) << errorText;
    // Clears the model so that the texts compared below can only come from the file.
    testing::clearTestModel();
    ASSERT_EQ(readKnowledgeBase(dir.file("model.rkb").c_str()), 1) << errorText;
    EXPECT_TRUE(currentTexts() == written);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.rkb"});
}

TEST_F(WriteKnowledgeBaseTest, ReadFileIsWrittenBackWithZeroReservedFields) {
    ASSERT_EQ(readKnowledgeBase(dataFile("small_model.rkb").c_str()), 1);
    ASSERT_EQ(saveTo(dir.file("copy.rkb")), 1) << errorText;
    std::string expected = oldBytes;
    // The reserved field of each decision, question and rule, two of each kind. The 52 byte
    // context ends at 10 + 2 + 52 = 0x40, the decision count takes two bytes, and the first
    // decision starts at 0x42. It takes 2 + 2 + 5 bytes, which gives 0x4b. All other bytes must
    // match the file that was read.
    for (size_t offset : {0x42, 0x4b, 0x56, 0x9d, 0xd0, 0xf8})
        expected.replace(offset, 2, std::string(2, '\0'));
    EXPECT_EQ(readFile(dir.file("copy.rkb")), expected);
}

TEST_F(WriteKnowledgeBaseTest, PlacesThatCannotBeCreated) {
    writeFile(dir.file("plain"), "a regular file");
    ::mkdir(dir.file("folder").c_str(), 0755);
    createNewModel();
    // The folder of the first does not exist, the second is itself a folder, and the third uses a
    // regular file as a folder.
    for (const std::string& path :
         {dir.file("missing/model.rkb"), dir.file("folder"), dir.file("plain/model.rkb")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(saveTo(path), 0);
        EXPECT_STREQ(errorText, kCannotCreate);
        // Neither the missing folder nor a partly written file may appear.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder", "plain"}));
        EXPECT_EQ(readFile(dir.file("plain")), "a regular file");
    }
}

// Root writes wherever it likes, so these refusals can only be seen as another user.
TEST_F(WriteKnowledgeBaseTest, PlacesTheUserMayNotWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root is not refused by permissions";
    createNewModel();
    // The folder stays writable here, and replacing a file by renaming needs only the folder's
    // permission, so the file's own mode has to cause the refusal.
    writeFile(dir.file("readonly.rkb"), oldBytes);
    ::chmod(dir.file("readonly.rkb").c_str(), 0444);
    EXPECT_EQ(saveTo(dir.file("readonly.rkb")), 0);
    EXPECT_STREQ(errorText, kCannotCreate);
    EXPECT_EQ(readFile(dir.file("readonly.rkb")), oldBytes);

    ::mkdir(dir.file("locked").c_str(), 0755);
    // Here the file is writable but its folder takes no new names. The file must be written before
    // the folder is locked; TempDir unlocks it again at the end.
    writeFile(dir.file("locked/model.rkb"), oldBytes);
    ::chmod(dir.file("locked").c_str(), 0555);
    EXPECT_EQ(saveTo(dir.file("locked/model.rkb")), 0);
    EXPECT_STREQ(errorText, kCannotCreate);
    EXPECT_EQ(readFile(dir.file("locked/model.rkb")), oldBytes);
}

// The child hits the file-size limit half-way through the new file; the old
// one must come through whole.
TEST_F(WriteKnowledgeBaseTest, FullDiskLeavesTheOldFile) {
    writeFile(dir.file("model.rkb"), oldBytes);
    testing::installTestModel(
        {.context = std::string(20000, 'c'), .decisions = {"d"}, .questions = {}, .rules = {}});
    // Only sets the name, as saveTo would also save here in the parent, where there is no limit.
    std::snprintf(saveFileName, sizeof saveFileName, "%s", dir.file("model.rkb").c_str());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because it holds for the whole process and an ordinary user
    // cannot raise it again. With SIGXFSZ ignored, a write past the limit fails with an error
    // instead of killing the child. _exit skips the fixture's cleanup, which would remove the
    // folder the parent still has to look at.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is well below the 20000 of the context alone.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool refused = writeKnowledgeBase() == 0;
        const bool told = std::strcmp(errorText, "Could not write file! The disk may be full.") == 0;
        ::_exit(refused && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child's result arrives only as its exit code: 0 means refused with the right message.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readFile(dir.file("model.rkb")), oldBytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.rkb"});
}

TEST_F(WriteKnowledgeBaseTest, TextTooLongToReadBackIsNotWritten) {
    writeFile(dir.file("model.rkb"), oldBytes);
    testing::installTestModel(
        {.context = std::string(32668, 'c'), .decisions = {}, .questions = {}, .rules = {}});
    EXPECT_EQ(saveTo(dir.file("model.rkb")), 0);
    EXPECT_STREQ(errorText, "A text is too long to be saved (at most 32667 characters)!");
    EXPECT_EQ(readFile(dir.file("model.rkb")), oldBytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.rkb"});
}

TEST_F(WriteKnowledgeBaseTest, NameThatFillsTheWholeBufferIsRefused) {
    createNewModel();
    const std::string prefix = dir.path + "/";
    // Leaves no terminator anywhere in the buffer, which saveTo could not do. The name begins with
    // the test's folder, so a file created in spite of the refusal would show up there.
    std::memset(saveFileName, 'a', sizeof saveFileName);
    std::memcpy(saveFileName, prefix.data(), prefix.size());
    EXPECT_EQ(writeKnowledgeBase(), 0);
    EXPECT_STREQ(errorText, "The file name is too long!");
    EXPECT_TRUE(dir.entries().empty());
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    std::string saved;                                       // the name saved to
    std::string target;                                      // the file that gets the model
};

TEST_F(WriteKnowledgeBaseTest, SymbolicLinkIsFollowedAndStaysALink) {
    ::mkdir(dir.file("real").c_str(), 0755);
    // A relative target counts from the folder that holds the link, so real/second.rkb pointing to
    // model.rkb means real/model.rkb.
    const LinkCase cases[] = {
        {"absolute", {{"link.rkb", dir.file("real/model.rkb")}}, "link.rkb", "real/model.rkb"},
        {"relative", {{"link.rkb", "real/model.rkb"}}, "link.rkb", "real/model.rkb"},
        {"chain",
         {{"first.rkb", "real/second.rkb"}, {"real/second.rkb", "model.rkb"}},
         "first.rkb",
         "real/model.rkb"},
        {"dangling", {{"link.rkb", "real/new.rkb"}}, "link.rkb", "real/new.rkb"},
    };
    createNewModel();
    const std::string newBytes = readFile(dataFile("new_model.rkb"));
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dangling case gets no old file; the save has to create it through the link.
        if (c.target == "real/model.rkb") writeFile(dir.file(c.target), oldBytes);
        for (const auto& [link, to] : c.links) ASSERT_EQ(::symlink(to.c_str(), dir.file(link).c_str()), 0);

        ASSERT_EQ(saveTo(dir.file(c.saved)), 1) << errorText;
        EXPECT_EQ(readFile(dir.file(c.target)), newBytes);
        // A save that replaced the link itself would leave a regular file, on which readlink
        // fails.
        for (const auto& [link, to] : c.links) {
            // readlink adds no terminator; the zeroed array and the byte held back supply it.
            char pointsTo[4096] = {};
            ASSERT_GT(::readlink(dir.file(link).c_str(), pointsTo, sizeof pointsTo - 1), 0);
            EXPECT_EQ(pointsTo, to);
            ::unlink(dir.file(link).c_str());
        }
        ::unlink(dir.file(c.target).c_str());
        // With the links and the target gone, a leftover in either folder would be seen.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"real"});
        EXPECT_TRUE(testing::TempDir::entriesOf(dir.file("real")).empty());
    }
}

mode_t modeOf(const std::string& path) {
    // Starts at zero, so a missing file gives mode 0, which no caller expects.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST_F(WriteKnowledgeBaseTest, OldFileKeepsItsPermissions) {
    createNewModel();
    // 0444 has to stay last: for an ordinary user the loop skips the unlink, and the next
    // writeFile could not open the read-only file.
    for (mode_t mode : {0600, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        writeFile(dir.file("model.rkb"), oldBytes);
        ::chmod(dir.file("model.rkb").c_str(), mode);
        if (mode == 0444 && ::geteuid() != 0) continue;  // refused, as tested above
        ASSERT_EQ(saveTo(dir.file("model.rkb")), 1) << errorText;
        EXPECT_EQ(modeOf(dir.file("model.rkb")), mode);
        ::unlink(dir.file("model.rkb").c_str());
    }
}

TEST_F(WriteKnowledgeBaseTest, NewFileGetsTheUmaskMode) {
    createNewModel();
    for (mode_t mask : {022, 077}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so it is put back before the assertion that may
        // leave the test.
        const mode_t previous = ::umask(mask);
        const int16_t saved = saveTo(dir.file("model.rkb"));
        ::umask(previous);
        ASSERT_EQ(saved, 1) << errorText;
        // 022 gives 0644 and 077 gives 0600.
        EXPECT_EQ(modeOf(dir.file("model.rkb")), 0666 & ~mask);
        ::unlink(dir.file("model.rkb").c_str());
    }
}

}  // namespace
}  // namespace infero
