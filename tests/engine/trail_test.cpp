#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/trail.h"
#include "support/model_fixture.h"

namespace infero::testing {
namespace {

using TrailTest = ModelTest;

// Each append takes a new block of exactly both lengths plus 10 zero bytes;
// under the address sanitizer reading those spare bytes checks the size too.
TEST_F(TrailTest, AppendTakesABlockOfBothLengthsPlusTen) {
    const std::string start = "***Starting model***\r\n\r\n";
    replaceTrail(start.c_str(), 30);
    const std::string entry = "Q1: Sky?\r\nA1: Yes\r\n\r\n";
    appendTrail(entry.c_str());
    ASSERT_EQ(std::string(trailText), start + entry);
    const size_t length = start.size() + entry.size();
    for (size_t i = length; i < length + 10; ++i) EXPECT_EQ(trailText[i], '\0') << i;
}

TEST_F(TrailTest, ReplaceKeepsATextLongerThanTheAskedBlock) {
    replaceTrail("The model is not running yet.", 10);
    EXPECT_STREQ(trailText, "The model is not running yet.");
    appendTrail("");
    EXPECT_STREQ(trailText, "The model is not running yet.");
}

}  // namespace
}  // namespace infero::testing
