// Saves that are interrupted or pointed at the wrong thing. Whatever happens,
// the file on disk is one whole model, old or new, and the next good save
// leaves nothing of the failed ones beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A model of about `megabytes` MB: large enough that a save takes a while
// and a kill can land inside it.
KnowledgeBase largeModel(char letter, int megabytes) {
    constexpr int kTextLength = 32000;
    const std::string text(kTextLength, letter);
    testing::ModelSpec spec;
    spec.context = std::string("model ") + letter;
    for (int i = 0; i < megabytes * 1024 * 1024 / kTextLength; ++i) spec.decisions.push_back(text);
    spec.questions.push_back({"Q", {"yes", "no"}, "why"});
    spec.rules.push_back({"IF q1a1 THEN D1", "because"});
    testing::installTestModel(spec);
    return takeModel();
}

void saveTo(const std::string& path) {
    std::snprintf(saveFileName, sizeof saveFileName, "%s", path.c_str());
}

void sleepMicroseconds(long micros) {
    const timespec pause{micros / 1000000, (micros % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
}

class InterruptedSaveTest : public testing::ModelTest {
protected:
    TempDir dir;
    const std::string target = dir.file("model.rkb");

    // Reads the file without losing the model in memory, which the next save writes.
    void expectReadsBack(char letter) {
        KnowledgeBase kept = takeModel();
        EXPECT_EQ(readKnowledgeBase(target.c_str()), 1) << errorText;
        EXPECT_STREQ(contextText, (std::string("model ") + letter).c_str());
        KnowledgeBase read = takeModel();
        releaseModel(read);
        installModel(kept);
    }
};

// A child saves the two models in turn, again and again, until it is killed
// at one of many moments spread over a few saves.
TEST_F(InterruptedSaveTest, KilledAnywhereLeavesAWholeModelAndTheNextSaveCleansUp) {
    KnowledgeBase oldModel = largeModel('o', 3);
    KnowledgeBase newModel = largeModel('n', 4);
    saveTo(target);
    installModel(newModel);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(writeKnowledgeBase(), 1) << errorText;
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const std::string newBytes = readFile(target);
    newModel = takeModel();
    installModel(oldModel);
    ASSERT_EQ(writeKnowledgeBase(), 1) << errorText;
    const std::string oldBytes = readFile(target);
    ASSERT_NE(oldBytes, newBytes);

    constexpr int kKillPoints = 50;
    int landedOnNew = 0;
    for (int point = 0; point < kKillPoints; ++point) {
        SCOPED_TRACE("kill point " + std::to_string(point));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The globals hold the old model's blocks too: take them out first,
            // or the first install releases them under oldModel.
            oldModel = takeModel();
            for (;;) {
                installModel(newModel);
                writeKnowledgeBase();
                newModel = takeModel();
                installModel(oldModel);
                writeKnowledgeBase();
                oldModel = takeModel();
            }
        }
        sleepMicroseconds(saveTime.count() * 3 * point / kKillPoints);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string onDisk = readFile(target);
        ASSERT_TRUE(onDisk == oldBytes || onDisk == newBytes)
            << "a save cut short left " << onDisk.size() << " bytes of neither model";
        landedOnNew += onDisk == newBytes;
        expectReadsBack(onDisk == newBytes ? 'n' : 'o');

        ASSERT_EQ(writeKnowledgeBase(), 1) << errorText;
        EXPECT_EQ(readFile(target), oldBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.rkb"});
    }
    releaseModel(newModel);
    RecordProperty("kills that found the new model", landedOnNew);
}

// Only regular files of the writer's own pattern beside the saved file, that
// no process holds locked, are leftovers; everything else stays.
TEST_F(InterruptedSaveTest, NextSaveRemovesOnlyItsOwnLeftovers) {
    const std::string stale = "model.rkb.infero-save-Ab12Cd";
    const std::string locked = "model.rkb.infero-save-Locked";
    const std::string kept[] = {"model.rkb.backup",
                                "other.rkb.infero-save-Ab12Cd",
                                "model.rkb.infero-save-toolong",
                                "model.rkb.infero-save-Fifo01",
                                "model.rkb.infero-save-Link01",
                                locked};
    writeFile(dir.file(stale), "cut short");
    for (const char* name :
         {"model.rkb.backup", "other.rkb.infero-save-Ab12Cd", "model.rkb.infero-save-toolong"})
        writeFile(dir.file(name), "the user's");
    ASSERT_EQ(::mkfifo(dir.file("model.rkb.infero-save-Fifo01").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("model.rkb.backup", dir.file("model.rkb.infero-save-Link01").c_str()), 0);
    writeFile(dir.file(locked), "being written");
    const int writing = ::open(dir.file(locked).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    createNewModel();
    saveTo(target);
    ASSERT_EQ(writeKnowledgeBase(), 1) << errorText;
    ::close(writing);
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("model.rkb");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_EQ(readFile(dir.file("model.rkb.backup")), "the user's");
}

// Places a save cannot go: each is refused in the program's words and the
// file the user had stays byte for byte.
TEST_F(InterruptedSaveTest, LinksThatLeadNowhereWritableAreRefused) {
    const std::string oldBytes = readFile(testing::dataFile("small_model.rkb"));
    writeFile(target, oldBytes);
    ::mkdir(dir.file("folder").c_str(), 0755);
    ASSERT_EQ(::symlink("folder", dir.file("to-folder.rkb").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b.rkb", dir.file("loop-a.rkb").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.rkb", dir.file("loop-b.rkb").c_str()), 0);
    ASSERT_EQ(::symlink("model.rkb/inside.rkb", dir.file("through-file.rkb").c_str()), 0);
    const std::vector<std::string> before = dir.entries();
    createNewModel();
    for (const char* name : {"to-folder.rkb", "loop-a.rkb", "through-file.rkb"}) {
        SCOPED_TRACE(name);
        saveTo(dir.file(name));
        EXPECT_EQ(writeKnowledgeBase(), 0);
        EXPECT_STREQ(errorText, "Could not create file!");
        EXPECT_EQ(readFile(target), oldBytes);
        EXPECT_EQ(dir.entries(), before);
        EXPECT_TRUE(TempDir::entriesOf(dir.file("folder")).empty());
    }
}

}  // namespace
}  // namespace infero
