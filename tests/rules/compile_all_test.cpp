/*
 * Compiles the rules of an installed model in order and checks the index returned: the zero-based
 * position of the first rule that fails, or -1 when none does.
 */
#include "rules/compile_all.h"

#include <gtest/gtest.h>

#include <string>

#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::installTestModel;

class CompileAllTest : public testing::ModelTest {};

TEST_F(CompileAllTest, StopsAtTheFirstRuleThatDoesNotCompile) {
    installTestModel({std::nullopt,
                      {"Rain", "Sun"},
                      {{"Clouds?", {"Yes", "No"}, ""}},
                      {{"IF q1a1 THEN D1", ""}, {"if d1 then", ""}, {"", ""}}});
    // Index 1 is the second rule: its text ends right after «then», without the space that the
    // search needs.
    EXPECT_EQ(compileAllRules(), 1);
    EXPECT_EQ(rules[0].thenDecision, 1);
    EXPECT_STREQ(errorText, "THEN missing");
    // The rule after the one at fault is not looked at.
    EXPECT_EQ(rules[2].code, nullptr);

    installTestModel({std::nullopt, {"Rain"}, {{"Clouds?", {"Yes", "No"}, ""}}, {{"IF q1a1 THEN D1", ""}}});
    EXPECT_EQ(compileAllRules(), -1);
    // With no rules there is nothing to fail, so the result is again -1.
    installTestModel({std::nullopt, {"Rain"}, {}, {}});
    EXPECT_EQ(compileAllRules(), -1);
}

}  // namespace
}  // namespace infero
