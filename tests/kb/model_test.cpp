/*
 * Checks the model globals after createNewModel, the block count across an install and a clear,
 * the spare room behind a text, and the cutting of long messages. The death tests run in a child
 * process, since running out of memory ends the program with code 3 and a message.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kb/blocks.h"
#include "kb/model.h"
#include "support/model_fixture.h"
#include "support/sanitizer.h"

namespace infero {
namespace {

using testing::ModelTest;

class NewModelTest : public ModelTest {};

TEST_F(NewModelTest, HasOneEmptyRecordOfEachKind) {
    // The old context and two decisions make sure createNewModel replaces a model instead of
    // filling empty globals.
    testing::installTestModel(
        {.context = "old context", .decisions = {"a", "b"}, .questions = {}, .rules = {}});
    createNewModel();
    EXPECT_EQ(modelLoaded, 1);
    EXPECT_EQ(modelChanged, 0);
    // Null rather than an empty text; only a model read from a file has empty texts here.
    EXPECT_EQ(contextText, nullptr);
    ASSERT_EQ(decisionCount, 1);
    ASSERT_EQ(questionCount, 1);
    ASSERT_EQ(ruleCount, 1);
    EXPECT_EQ(decisions[0].text, nullptr);
    EXPECT_EQ(questions[0].text, nullptr);
    EXPECT_EQ(questions[0].answerCount, 0);
    EXPECT_EQ(rules[0].text, nullptr);
    EXPECT_EQ(rules[0].number, 1);
}

TEST_F(NewModelTest, ReplacingTheModelReleasesItsBlocks) {
    // Compared relatively, as other blocks may already be held.
    const int32_t before = blockCount;
    testing::installTestModel({.context = "c",
                               .decisions = {"a"},
                               .questions = {{"q", {"y", "n"}, "w"}},
                               .rules = {{"if q1a1 then d1", "w"}}});
    EXPECT_GT(blockCount, before);
    testing::clearTestModel();
    EXPECT_EQ(blockCount, before);
}

TEST(TextBlockTest, TextCanGrowByNinetyNineCharactersInPlace) {
    char* text = newText("abc");
    // Overwrites the terminator at index 3, so the length of 3 + 99 depends on the spare bytes
    // being zero.
    std::memset(text + 3, 'x', 99);
    EXPECT_EQ(std::strlen(text), 102u);  // the hundredth spare byte is still the terminator
    freeBlock(text);
}

TEST(ErrorTextTest, LongMessageIsCutWithAnEllipsis) {
    setErrorText("%s", std::string(150, 'x').c_str());
    EXPECT_EQ(std::strlen(errorText), 99u);
    // 96 letters and three dots make up the 99.
    EXPECT_STREQ(errorText + 96, "...");
}

TEST(AllocBlockDeathTest, ImpossibleSizeEndsTheProgramWithItsMessage) {
    // The two factors multiply to 2^62 - 2^32 + 1, whose low 32 bits are just 1, so a size worked
    // out in 32 bits would look tiny.
    EXPECT_EXIT(allocBlock(0x7fffffff, 0x7fffffff), ::testing::ExitedWithCode(3),
                "Attempted to allocate a block of size [-0-9]+:\nAllocCount=[0-9]+");
}

// Memory that operator new cannot find ends the program in the same words
// rather than by an uncaught exception.
TEST(AllocBlockDeathTest, NewThatFindsNoMemoryEndsTheProgramWithAMessage) {
    if (testing::kAddressSanitized) GTEST_SKIP() << "the sanitizer's allocator reports such a size itself";
    // The handler is installed inside the statement, so only the child gets it. The volatile size
    // and the write to never[0] help keep the allocation from being optimised away.
    EXPECT_EXIT(
        {
            installOutOfMemoryExit();
            volatile size_t huge = size_t{1} << 60;
            auto* never = new char[huge];
            never[0] = 1;
        },
        ::testing::ExitedWithCode(3), "Out of memory!\nAllocCount=[0-9]+");
}

}  // namespace
}  // namespace infero
