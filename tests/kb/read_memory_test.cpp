// What reading a large model costs in memory, and what happens when the
// memory is not there: the model is refused in words and the one in memory
// stays.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kb/blocks.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "support/address_space.h"
#include "support/model_fixture.h"
#include "support/sanitizer.h"

namespace infero {
namespace {

using testing::FileBuilder;
using testing::TempDir;

constexpr uint16_t kMostAnswers = 32767;

// Questions of the most answers there may be, each answer the given text.
std::string manyAnswers(int questionCount, const std::string& answer) {
    FileBuilder file;
    file.text("context").u16(0).u16(static_cast<uint16_t>(questionCount));
    for (int q = 0; q < questionCount; ++q) {
        file.u16(0).text("Q").text("");
        file.u16(kMostAnswers);
        for (int a = 0; a < kMostAnswers; ++a) file.text(answer);
    }
    file.u16(0);
    return file.bytes;
}

class ReadMemoryTest : public testing::ModelTest {
protected:
    TempDir dir;
    const std::string path = dir.file("large.rkb");
};

TEST_F(ReadMemoryTest, EmptyTextsDoNotCostABlockEach) {
    testing::writeFile(path, manyAnswers(2, ""));
    const int32_t before = blockCount;
    ASSERT_EQ(readKnowledgeBase(path.c_str()), 1) << errorText;
    EXPECT_LT(blockCount - before, 16);
    ASSERT_EQ(questions[1].answerCount, kMostAnswers);
    for (int a = 0; a < kMostAnswers; ++a) ASSERT_STREQ(questions[1].answers[a], "") << "A" << a + 1;
    testing::clearTestModel();
    EXPECT_EQ(blockCount, before);
}

// In a child under an address-space limit: exits 0 when the model is refused
// with the message and the model in memory is still the one it had.
[[noreturn]] void readUnderAddressSpaceLimit(const std::string& path, rlim_t headroom) {
    testing::installTestModel(
        {.context = "the model we had", .decisions = {"D"}, .questions = {}, .rules = {}});
    testing::limitAddressSpaceAbove(headroom);
    const bool refused = readKnowledgeBase(path.c_str()) == 0 &&
                         std::strcmp(errorText, "There is not enough memory to hold this model!") == 0;
    const bool kept = std::strcmp(contextText, "the model we had") == 0 && decisionCount == 1;
    std::_Exit(refused && kept ? 0 : 1);
}

// About two million answers of one letter: a 6 MB file whose model does not
// fit the 32 MiB the reader is left.
TEST_F(ReadMemoryTest, ModelTooLargeToHoldIsRefusedAndTheModelStays) {
    if (testing::kAddressSanitized) GTEST_SKIP() << "no address-space limit under the sanitizer";
    testing::writeFile(path, manyAnswers(60, "a"));
    EXPECT_EXIT(readUnderAddressSpaceLimit(path, rlim_t{32} << 20), ::testing::ExitedWithCode(0), "");
}

// The count of blocks held goes past 32767 on a large model; the message of
// the out-of-memory exit must still tell how many.
TEST(BlockCountDeathTest, CountGoesPastSixteenBits) {
    EXPECT_EXIT(
        {
            for (int i = 0; i < 40000; ++i) allocBlock(1, 1);
            allocBlock(0x7fffffff, 0x7fffffff);
        },
        ::testing::ExitedWithCode(3), "AllocCount=4[0-9][0-9][0-9][0-9]");
}

}  // namespace
}  // namespace infero
