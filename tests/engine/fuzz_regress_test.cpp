// Inputs the consultation fuzzer met that once ran for hours: each is an
// options byte, a script of answers and a knowledge base file. They must run
// to their report with the decisions the rules give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/consultation.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "rules/compiler.h"
#include "scripted_exchanges.h"

namespace infero::testing {
namespace {

struct RegressionCase {
    const char* file;
    std::vector<int16_t> reached;  // value of D1, D2, ...; the rest must match the last
};

void PrintTo(const RegressionCase& c, std::ostream* out) {
    *out << c.file;
}

class ConsultationRegressionTest : public ConsultationTest,
                                   public ::testing::WithParamInterface<RegressionCase> {
protected:
    // Reads the model part through the file reader, as the fuzzer does, and
    // takes the options; every question is answered with its first answer.
    void loadInput(const std::string& input) {
        ASSERT_GE(input.size(), 2u);
        const size_t scriptLength = static_cast<unsigned char>(input[1]);
        const std::string model = input.substr(2 + scriptLength);
        const std::string path = ::testing::TempDir() + "regress-" + std::to_string(::getpid()) + ".rkb";
        std::ofstream(path, std::ios::binary) << model;
        ASSERT_EQ(readKnowledgeBase(path.c_str()), 1) << errorText;
        std::remove(path.c_str());
        for (int r = 0; r < ruleCount; ++r) ASSERT_EQ(compileRule(rules[r]), 1) << errorText;
        shortCircuit = input[0] & 1;
        depthOptimization = (input[0] >> 1) & 1;
        for (int16_t q = 1; q <= questionCount; ++q) script.answers[q] = 1;
    }
};

TEST_P(ConsultationRegressionTest, RunsToItsReport) {
    const RegressionCase& c = GetParam();
    std::ifstream in(std::string(INFERO_TEST_DATA) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(in.good()) << c.file;
    loadInput({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    EXPECT_EQ(consult(), RESULT_OK) << errorText;
    EXPECT_EQ(script.asked, (std::vector<int16_t>{1}));
    for (int d = 0; d < decisionCount; ++d)
        EXPECT_EQ(decisions[d].value, c.reached[std::min<size_t>(d, c.reached.size() - 1)]) << "D" << d + 1;
}

INSTANTIATE_TEST_SUITE_P(SlowOnce, ConsultationRegressionTest,
                         ::testing::Values(
                             // Rule 2 has forty alternatives, all false once Q1 is answered.
                             RegressionCase{"fuzz-regress-consult-long-or", {1, 0}},
                             // Dn comes from "d(n+1) and d(n+1)" for forty decisions, both options on.
                             RegressionCase{"fuzz-regress-consult-shared-subgoals", {1}}),
                         [](const auto& test) {
                             return test.index == 0 ? std::string("LongOr") : std::string("SharedSubgoals");
                         });

}  // namespace
}  // namespace infero::testing
