/*
 * Exports small models to a folder made for each test and compares the file byte for byte, or
 * expects a refusal with one fixed message. Beyond the format, the tests check what happens to the
 * folder: an old file survives a failed export, links are followed, and no temporary file stays
 * behind. Cases that change the rights, limits or working folder of the process run in a child,
 * which reports by its exit code because the parent cannot see the child's memory.
 */
#include "reports/cgikb.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kb/model.h"
#include "reports/pet_model.h"
#include "support/model_fixture.h"
#include "support/unprivileged.h"

namespace infero {
namespace {

namespace fs = std::filesystem;
using testing::dropText;
using testing::installTestModel;
using testing::ModelSpec;

// Binary mode keeps every carriage return visible. A file that cannot be opened reads as empty.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class CgikbTest : public testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("infero-cgikb-" + std::to_string(getpid()));
        fs::create_directories(folder);
        file = folder / "export.txt";
    }
    void TearDown() override {
        // Some tests take away the right to write in the folder, without which remove_all could
        // not delete its entries.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
        ModelTest::TearDown();
    }
    std::string exported() {
        EXPECT_EQ(exportCgikb(file.c_str()), 1) << errorText;
        return readBytes(file);
    }
    void expectRefused(const fs::path& path) {
        // Cleared so that the message of an earlier refusal cannot pass for this one.
        errorText[0] = '\0';
        EXPECT_EQ(exportCgikb(path.c_str()), 0);
        EXPECT_STREQ(errorText, "Couldn't write to file!");
    }

    fs::path folder;
    fs::path file;
};

// Opening tags of lists carry the count, closing tags do not. Every line ends in CR LF, and a
// blank line follows the decisions, each question, each rule and the end of the questions and of
// the rules.
const char* const kPetExport =
    "<!CONTEXT>\r\nChoosing a pet\r\n<!/CONTEXT>\r\n"
    "<!DECISIONS2>\r\n"
    "<!DEC>\r\nGet a cat\r\n<!/DEC>\r\n"
    "<!DEC>\r\nGet a dog\r\n<!/DEC>\r\n"
    "<!/DECISIONS>\r\n"
    "\r\n"
    "<!QUESTIONS1>\r\n"
    "<!QUEST>\r\nIs there a garden?\r\n<!/QUEST>\r\n"
    "<!ANSWERS2>\r\n"
    "<!ANSWER>\r\nYes\r\n<!/ANSWER>\r\n"
    "<!ANSWER>\r\nNo\r\n<!/ANSWER>\r\n"
    "<!/ANSWERS>\r\n"
    "<!QUEST?>\r\nA dog needs room to run\r\n<!/QUEST?>\r\n"
    "\r\n"
    "<!/QUESTIONS>\r\n"
    "\r\n"
    "<!RULES2>\r\n"
    "<!RULE>\r\nIF q1a1 THEN D2\r\n<!/RULE>\r\n<!RULE?>\r\nA garden suits a dog\r\n<!/RULE?>\r\n"
    "\r\n"
    "<!RULE>\r\nIF q1a2 THEN D1\r\n<!/RULE>\r\n<!RULE?>\r\nA flat suits a cat\r\n<!/RULE?>\r\n"
    "\r\n"
    "<!/RULES>\r\n"
    "\r\n";

TEST_F(CgikbTest, PetModelExportsLineForLineReplacingAnOldFile) {
    // Longer than the new export, so a tail of the old file would show in the comparison.
    writeBytes(file, std::string(5000, 'o'));
    installTestModel(testing::petModel());
    EXPECT_EQ(exported(), kPetExport);
    EXPECT_EQ(fs::directory_iterator(folder)->path(), file) << "no partial file is left behind";
}

// Models are given as {context, decisions, questions, rules}.
struct ExportCase {
    const char* name;
    ModelSpec model;
    const char* expected;
};

class CgikbShapeTest : public CgikbTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(CgikbShapeTest, ExportsAsExpected) {
    installTestModel(GetParam().model);
    EXPECT_EQ(exported(), GetParam().expected);
}

// The blank line after the decisions is written even when there are none, while those after
// questions and rules come only with their section. A context given as {} leaves its section out,
// but an empty text keeps it. Each stored LF is written as CR LF, so CR LF in a text comes out as
// CR CR LF.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CgikbShapeTest,
    ::testing::Values(
        ExportCase{"NothingAtAllIsTheSeparator", {{}, {}, {}, {}}, "\r\n"},
        ExportCase{"EmptyContextHasAnEmptyLine", {"", {}, {}, {}}, "<!CONTEXT>\r\n\r\n<!/CONTEXT>\r\n\r\n"},
        ExportCase{"QuestionWithoutAnswers",
                   {{}, {}, {{"q", {}, "w"}}, {}},
                   "\r\n<!QUESTIONS1>\r\n<!QUEST>\r\nq\r\n<!/QUEST>\r\n<!ANSWERS0>\r\n<!/ANSWERS>\r\n"
                   "<!QUEST?>\r\nw\r\n<!/QUEST?>\r\n\r\n<!/QUESTIONS>\r\n\r\n"},
        ExportCase{"StoredLineBreakBecomesCrCrLf",
                   {{}, {"first\r\nsecond"}, {}, {}},
                   "<!DECISIONS1>\r\n<!DEC>\r\nfirst\r\r\nsecond\r\n<!/DEC>\r\n<!/DECISIONS>\r\n\r\n"},
        ExportCase{
            "RulesAlone",
            {{}, {}, {}, {{"if d1 then d1", ""}}},
            "\r\n<!RULES1>\r\n<!RULE>\r\nif d1 then d1\r\n<!/RULE>\r\n<!RULE?>\r\n\r\n<!/RULE?>\r\n\r\n"
            "<!/RULES>\r\n\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CgikbTest, MissingDecisionTextIsThreeQuestionMarksAndOtherMissingTextsAreEmpty) {
    installTestModel({{}, {"a", "b"}, {{"q", {"x"}, "w"}}, {{"r", "w"}}});
    // The question marks replace the whole entry, tags and line break included, yet the count
    // stays 2.
    dropText(decisions[0].text);
    dropText(questions[0].text);
    dropText(questions[0].why);
    dropText(questions[0].answers[0]);
    dropText(rules[0].text);
    dropText(rules[0].why);
    EXPECT_EQ(exported(),
              "<!DECISIONS2>\r\n???"
              "<!DEC>\r\nb\r\n<!/DEC>\r\n<!/DECISIONS>\r\n\r\n"
              "<!QUESTIONS1>\r\n<!QUEST>\r\n\r\n<!/QUEST>\r\n<!ANSWERS1>\r\n<!ANSWER>\r\n\r\n<!/ANSWER>\r\n"
              "<!/ANSWERS>\r\n<!QUEST?>\r\n\r\n<!/QUEST?>\r\n\r\n<!/QUESTIONS>\r\n\r\n"
              "<!RULES1>\r\n<!RULE>\r\n\r\n<!/RULE>\r\n<!RULE?>\r\n\r\n<!/RULE?>\r\n\r\n<!/RULES>\r\n\r\n");
}

TEST_F(CgikbTest, ThroughALinkTheLinkedFileIsReplaced) {
    const fs::path real = folder / "real.txt";
    writeBytes(real, "old");
    // Were the link itself replaced, it would turn into a plain file and real.txt would keep
    // 'old'.
    fs::create_symlink(real, file);
    installTestModel({{}, {}, {}, {}});
    EXPECT_EQ(exported(), "\r\n");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readBytes(real), "\r\n");
}

TEST_F(CgikbTest, UnwritablePlacesAreRefused) {
    installTestModel(testing::petModel());
    expectRefused(folder / "no such folder" / "export.txt");
    expectRefused(folder);
    expectRefused("");
    if (geteuid() == 0) return;  // permissions do not bind root
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    expectRefused(file);
}

// Runs in a child without root's rights: exits 0 when the export is refused
// with the message.
[[noreturn]] void exportAsUser(const fs::path& path) {
    // Code 2 tells a failed setup from a wrong export result, which is 1.
    if (!testing::becomeUnprivileged()) std::exit(2);
    const bool refused = exportCgikb(path.c_str()) == 0;
    std::exit(refused && std::strcmp(errorText, "Couldn't write to file!") == 0 ? 0 : 1);
}

// Without a temporary file beside it the export could only write over the old
// file in place, and a failure half-way would lose it.
TEST_F(CgikbTest, FolderThatTakesNoNewFileRefusesAndKeepsTheOldFile) {
    writeBytes(file, "the old export");
    // Anyone may write the file itself, so the refusal has to come from the folder.
    fs::permissions(file, fs::perms::all);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // Another user is kept out by the missing write right for others, but without root the child
    // is still the owner, whose own right must go.
    if (geteuid() != 0) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    installTestModel(testing::petModel());
    EXPECT_EXIT(exportAsUser(file), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes(file), "the old export");
}

// Names beside the target that an export once used for its temporary file are
// the user's files like any other: neither written through nor removed.
TEST_F(CgikbTest, NeighboursOfTheTargetAreLeftAlone) {
    const fs::path elsewhere = folder / "elsewhere.txt";
    writeBytes(elsewhere, "someone else's");
    fs::create_symlink(elsewhere, folder / "export.txt.partial");
    writeBytes(folder / "notes.txt.partial", "the user's notes");
    installTestModel(testing::petModel());
    for (const char* name : {"export.txt", "notes.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(exportCgikb((folder / name).c_str()), 1) << errorText;
        EXPECT_EQ(readBytes(folder / name), kPetExport);
        EXPECT_FALSE(fs::is_symlink(folder / name));
    }
    EXPECT_EQ(readBytes(elsewhere), "someone else's");
    EXPECT_TRUE(fs::is_symlink(folder / "export.txt.partial"));
    EXPECT_EQ(readBytes(folder / "notes.txt.partial"), "the user's notes");
    // The two exports, the two neighbours and elsewhere.txt: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
}

// A pipe nobody reads would hold the export for ever.
TEST_F(CgikbTest, PipeIsRefusedAtOnce) {
    const fs::path pipe = folder / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    installTestModel(testing::petModel());
    // Opening a pipe for writing normally blocks until a reader comes. After 10 seconds the alarm
    // would kill the child, so a hang fails the test instead of stopping it.
    EXPECT_EXIT(
        {
            ::alarm(10);
            const bool refused = exportCgikb(pipe.c_str()) == 0;
            std::exit(refused && std::strcmp(errorText, "Couldn't write to file!") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// Runs in a child, which leaves its working folder more than PATH_MAX bytes
// deep: exports there twice by a relative name, then removes what it made.
[[noreturn]] void exportTwiceInADeepFolder(const fs::path& top) {
    if (::chdir(top.c_str()) != 0) std::exit(2);
    // 25 levels of 200 letters and a slash make 5025 bytes, past the 4096 of PATH_MAX on Linux, so
    // the export has to work by relative names.
    const std::string level(200, 'd');
    constexpr int kLevels = 25;
    for (int i = 0; i < kLevels; ++i)
        if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) std::exit(2);
    bool exported = true;
    for (int round = 0; round < 2; ++round) {
        exported = exported && exportCgikb("export.txt") == 1 && readBytes("export.txt") == kPetExport;
    }
    ::unlink("export.txt");
    // rmdir takes only empty folders, so a temporary file left at the bottom ends the child with
    // 2.
    for (int i = 0; i < kLevels; ++i)
        if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) std::exit(2);
    std::exit(exported ? 0 : 1);
}

TEST_F(CgikbTest, DeepWorkingFolderTakesAnExportAgainAndAgain) {
    installTestModel(testing::petModel());
    EXPECT_EXIT(exportTwiceInADeepFolder(folder), ::testing::ExitedWithCode(0), "");
}

TEST_F(CgikbTest, FailureOnCloseIsRefused) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    installTestModel(testing::petModel());
    // A write to /dev/full fails for lack of space, which buffered output may notice only when it
    // is flushed or closed.
    expectRefused("/dev/full");
}

// Runs in a child: exits 0 when the export is refused with the message.
[[noreturn]] void exportUnderFileSizeLimit(const fs::path& path, rlim_t bytes) {
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool refused = exportCgikb(path.c_str()) == 0;
    std::exit(refused && std::strcmp(errorText, "Couldn't write to file!") == 0 ? 0 : 1);
}

// Also where the file's name leaves no room in a folder entry for the
// temporary file's own name to follow it whole.
TEST_F(CgikbTest, FullDiskIsRefusedAndKeepsTheOldFile) {
    installTestModel(testing::petModel());
    // The second name has 254 characters, one below the usual limit of 255 for a folder entry.
    for (const std::string& name : {std::string("export.txt"), std::string(250, 'x') + ".txt"}) {
        SCOPED_TRACE(name.size());
        const fs::path target = folder / name;
        writeBytes(target, "the old export");
        // The limit of 100 bytes cuts the export short and holds in the child alone, so the export
        // below succeeds in the parent.
        EXPECT_EXIT(exportUnderFileSizeLimit(target, 100), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(readBytes(target), "the old export");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        EXPECT_EQ(exportCgikb(target.c_str()), 1) << errorText;
        EXPECT_EQ(readBytes(target), kPetExport);
        fs::remove(target);
    }
}

}  // namespace
}  // namespace infero
