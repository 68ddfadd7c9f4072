/*
 * Runs the lint on models in both file forms and checks the place, the severity and the wording of
 * its findings along with the exit status.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_test.h"

namespace infero::testing {
namespace {

class LintCliTest : public CliTest {};

TEST_F(LintCliTest, FindingsAreListedAsACompilerListsThemAndErrorsExitWithOne) {
    ModelSpec model = umbrellaModel();
    // The condition ends before the & at column 9, so q2a1 is lost and question 2 is left unasked:
    // one edit gives two warnings, and warnings alone still exit with 0.
    model.rules[1].text = "if q1a1 & q2a1 then d2";
    const std::string rkb = modelFile(model);
    CliRun run = runCli({"lint", rkb});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              rkb +
                  ": rule 2: warning: column 9: '&' is not a word of the rule language; the compiler reads "
                  "the condition as 'q1a1'\n" +
                  rkb + ": question 2: warning: no rule asks it\n");

    writeFileBytes(folder / "m.txt",
                   "decision @a: A\ndecision @b: B\nquestion @q: Q?\n answer @yes: Yes\n answer @no: No\n\n"
                   "rule: IF @q=yes THEN @a\nrule: IF @q=no THEN D3\n");
    const std::string text = (folder / "m.txt").string();
    run = runCli({"lint", text});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              text + ":8:21: rule 2: error: THEN D3: the model has 2 decisions\n" + text +
                  ": decision 2: error: no rule concludes it: a consultation stops with 'Decision 2 does "
                  "not appear in the rules'\n");

    EXPECT_EQ(runCli({"lint", modelFile(umbrellaModel())}).out, "");
    EXPECT_EQ(runCli({"lint", (folder / "missing.rkb").string()}).status, 2);
}

}  // namespace
}  // namespace infero::testing
