// Inputs the consultation fuzzers met that once ran for hours: each is an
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

class RegressionInputTest : public ConsultationTest {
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

    void loadFile(const char* file) {
        std::ifstream in(std::string(INFERO_TEST_DATA) + "/" + file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        loadInput({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
};

class ConsultationRegressionTest : public RegressionInputTest,
                                   public ::testing::WithParamInterface<RegressionCase> {};

TEST_P(ConsultationRegressionTest, RunsToItsReport) {
    const RegressionCase& c = GetParam();
    loadFile(c.file);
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

// Thirty rules with circles of decisions (D27 from d7, D7 from d9, D9 from
// d21, D21 from d24, D24 from d27, ...), both options on, every question
// answered A1: a consultation that once ran for hours. It reaches the
// decisions that it reaches with Decision Depth off.
TEST_F(RegressionInputTest, CirclesOfDecisionsWithDecisionDepth) {
    loadFile("fuzz-regress-consult-depth-hang");
    ASSERT_EQ(depthOptimization, 1);
    std::vector<int16_t> reached[2];
    for (const int16_t option : {int16_t{0}, int16_t{1}}) {
        depthOptimization = option;
        script.asked.clear();
        EXPECT_EQ(consult(), RESULT_OK) << errorText;
        for (int16_t d = 1; d <= decisionCount; ++d)
            if (decisions[d - 1].value == 1) reached[option].push_back(d);
    }
    EXPECT_EQ(reached[1], (std::vector<int16_t>{3, 4, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29}));
    EXPECT_EQ(reached[1], reached[0]);
}

}  // namespace
}  // namespace infero::testing
