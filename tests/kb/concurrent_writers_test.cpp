// Two programs saving and exporting the same files at once, and a third
// reading them meanwhile: every file read is one whole save or export, and no
// save or export reports a failure that did not happen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "reports/cgikb.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::readFile;
using testing::TempDir;

constexpr int kRounds = 300;

// The 200 decisions are 200 to 399 characters long and consist of the letter alone, so a file
// mixed from two models matches neither of them.
void installLetterModel(char letter) {
    testing::ModelSpec spec;
    spec.context = std::string("model ") + letter;
    for (int i = 0; i < 200; ++i) spec.decisions.push_back(std::string(200 + i, letter));
    spec.questions.push_back({"Q", {"yes", "no"}, "why"});
    spec.rules.push_back({"IF q1a1 THEN D1", "because"});
    testing::installTestModel(spec);
}

struct Written {
    std::string model;
    std::string exported;
};

// Gives the reference contents for one model. It also sets the global saveFileName, which
// writeKnowledgeBase relies on and the forked writers inherit.
Written writeOnce(const std::string& modelFile, const std::string& exportFile) {
    std::snprintf(saveFileName, sizeof saveFileName, "%s", modelFile.c_str());
    EXPECT_EQ(writeKnowledgeBase(), 1) << errorText;
    EXPECT_EQ(exportCgikb(exportFile.c_str()), 1) << errorText;
    return {readFile(modelFile), readFile(exportFile)};
}

// The child's exit status is the number of failures it was told of.
[[noreturn]] void saveAndExportAgainAndAgain(const std::string& exportFile) {
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        if (writeKnowledgeBase() == 0) {
            std::fprintf(stderr, "save %d: %s\n", round, errorText);
            ++failures;
        }
        if (exportCgikb(exportFile.c_str()) == 0) {
            std::fprintf(stderr, "export %d: %s\n", round, errorText);
            ++failures;
        }
    }
    // Capped because an exit status keeps only eight bits: 256 failures would read as 0. _Exit
    // leaves without running the exit handlers inherited from the test process.
    std::_Exit(failures > 100 ? 100 : failures);
}

pid_t startWriter(char letter, const std::string& exportFile) {
    // The child never returns from this function; the parent gets its id, or -1 if the fork
    // failed.
    const pid_t child = ::fork();
    if (child == 0) {
        installLetterModel(letter);
        saveAndExportAgainAndAgain(exportFile);
    }
    return child;
}

bool exited(pid_t child, int& status) {
    // WNOHANG makes this return at once while the child still runs, so reading goes on. The status
    // is set only when the result is true.
    return ::waitpid(child, &status, WNOHANG) == child;
}

class ConcurrentWritersTest : public testing::ModelTest {};

TEST_F(ConcurrentWritersTest, ReadersSeeOnlyWholeFilesAndWritersNoFalseFailures) {
    TempDir dir;
    const std::string modelFile = dir.file("model.rkb");
    const std::string exportFile = dir.file("export.txt");
    installLetterModel('b');
    // Both models are written once before the writers start, so the files already exist, holding
    // model a, at the first read.
    const Written b = writeOnce(modelFile, exportFile);
    testing::clearTestModel();
    installLetterModel('a');
    const Written a = writeOnce(modelFile, exportFile);
    testing::clearTestModel();
    ASSERT_NE(a.model, b.model);
    ASSERT_NE(a.exported, b.exported);

    const pid_t writers[] = {startWriter('a', exportFile), startWriter('b', exportFile)};
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);
    int statuses[2] = {-1, -1};
    bool done[2] = {false, false};
    int reads = 0;
    int broken = 0;
    while (!done[0] || !done[1]) {
        const std::string model = readFile(modelFile);
        const std::string exported = readFile(exportFile);
        // The two files are judged separately, since a save by one writer may stand beside an
        // export by the other. One round adds 0, 1 or 2.
        broken += (model != a.model && model != b.model) + (exported != a.exported && exported != b.exported);
        ++reads;
        // A child that has been waited for must not be asked about again, so done keeps the
        // answer.
        for (int w = 0; w < 2; ++w)
            if (!done[w]) done[w] = exited(writers[w], statuses[w]);
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads of each file";
    for (int status : statuses) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves or exports reported failures";
    }
    // No other file, such as a temporary one, may be left in the directory.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"export.txt", "model.rkb"}));
    RecordProperty("reads of each file", reads);
}

}  // namespace
}  // namespace infero
