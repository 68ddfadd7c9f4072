/*
 * Builds listings of small models and checks the text that comes out, down to line breaks and
 * empty lines. Each test installs a model into the global tables, then calls listed(), which runs
 * buildListing, checks its result and hands back the text; 1 means a listing was made, 0 that it
 * was refused with a message in errorText. The first tests fix the layout and how absent texts
 * appear, the later ones where the size limit is tested. Since the model is global, installing it
 * and dropping any texts must come before listed().
 */
#include "reports/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "kb/model.h"
#include "reports/pet_model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::dropText;
using testing::installTestModel;
using testing::ModelSpec;

class ListingTest : public testing::ModelTest {
protected:
    std::string listed(int16_t expectedResult = 1) {
        // The string starts with other content, so a listing appended to it instead of replacing
        // it would fail the comparisons.
        std::string listing = "left over from an earlier listing";
        EXPECT_EQ(buildListing(listing), expectedResult);
        return listing;
    }
};

TEST_F(ListingTest, PetModelListsLineForLine) {
    installTestModel(testing::petModel());
    EXPECT_EQ(listed(),
              "Context 'Choosing a pet'\r\n"
              "\r\n"
              "D1: 'Get a cat'\r\n"
              "D2: 'Get a dog'\r\n"
              "\r\n"
              "\r\n"
              "Q1: 'Is there a garden?'\r\n"
              "    Why 'A dog needs room to run'\r\n"
              "\r\n"
              "A 1 'Yes'\r\n"
              "  2 'No'\r\n"
              "\r\n"
              "Rule1\r\n"
              "Why 'A garden suits a dog'\r\n"
              "      IF q1a1 THEN D2\r\n"
              "\r\n"
              "Rule2\r\n"
              "Why 'A flat suits a cat'\r\n"
              "      IF q1a2 THEN D1\r\n"
              "\r\n");
}

// Models are given as {context, decisions, questions, rules}.
struct ListingCase {
    const char* name;
    // Empty braces in the context's place mean no context and give no Context line, whereas "" is
    // a context with an empty text and is listed as Context ''.
    ModelSpec model;
    const char* expected;
};

// Takes its parameter through WithParamInterface because ListingTest already brings in gtest's
// Test base; TestWithParam would bring it in a second time.
class ListingShapeTest : public ListingTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingShapeTest, ListsAsExpected) {
    installTestModel(GetParam().model);
    EXPECT_EQ(listed(), GetParam().expected);
}

// The two line breaks after the decisions are written even when there are none, so an empty model
// still lists as two empty lines. Line breaks inside a text are copied as they stand, which puts
// the continued line at the margin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ListingShapeTest,
    ::testing::Values(
        ListingCase{"NothingAtAll", {{}, {}, {}, {}}, "\r\n\r\n"},
        ListingCase{"NoContextStartsWithDecisions", {{}, {"a"}, {}, {}}, "D1: 'a'\r\n\r\n\r\n"},
        ListingCase{"EmptyContextIsListed", {"", {}, {}, {}}, "Context ''\r\n\r\n\r\n\r\n"},
        ListingCase{"NoDecisionsLeaveTwoEmptyLinesBeforeQuestions",
                    {{}, {}, {{"q", {}, "w"}}, {}},
                    "\r\n\r\nQ1: 'q'\r\n    Why 'w'\r\n\r\n\r\n"},
        ListingCase{"LineBreaksContinueUnindented",
                    {{}, {"one\r\ntwo"}, {}, {{"if d1\r\nthen d1", "a\r\nb"}}},
                    "D1: 'one\r\ntwo'\r\n\r\n\r\nRule1\r\nWhy 'a\r\nb'\r\n      if d1\r\nthen d1\r\n\r\n"},
        ListingCase{"AnswersAfterTheFirstAreIndented",
                    {{}, {}, {{"q", {"x", "y", "z"}, ""}}, {}},
                    "\r\n\r\nQ1: 'q'\r\n    Why ''\r\n\r\nA 1 'x'\r\n  2 'y'\r\n  3 'z'\r\n\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ListingTest, RuleNumberFollowsTheWordWithoutSpace) {
    ModelSpec model;
    // These rules name decisions that the model does not have; the listing copies rule texts
    // without resolving their references.
    for (int r = 1; r <= 12; ++r) model.rules.push_back({"if d1 then d" + std::to_string(r), "w"});
    installTestModel(model);
    EXPECT_NE(listed().find("\r\n\r\nRule12\r\nWhy 'w'\r\n      if d1 then d12\r\n\r\n"), std::string::npos);
}

TEST_F(ListingTest, MissingTextsListAsEmptyAndAMissingDecisionTextAsItsNumberAlone) {
    installTestModel({.context = {},
                      .decisions = {"a", "b", "c"},
                      .questions = {{"q", {"x", "y"}, "w"}},
                      .rules = {{"if d1 then d2", "w"}}});
    // Index 2 is the third decision, which lists as D3 with neither colon nor quotes. The
    // question, why and answer texts dropped below keep their quotes around nothing.
    dropText(decisions[2].text);
    dropText(questions[0].text);
    dropText(questions[0].why);
    dropText(questions[0].answers[1]);
    dropText(rules[0].text);
    dropText(rules[0].why);
    EXPECT_EQ(listed(),
              "D1: 'a'\r\nD2: 'b'\r\nD3\r\n\r\n\r\n"
              "Q1: ''\r\n    Why ''\r\n\r\nA 1 'x'\r\n  2 ''\r\n\r\n"
              "Rule1\r\nWhy ''\r\n      \r\n\r\n");
}

// The listing may reach 59000 characters; the test before each item refuses
// one more, and a long last item is still listed whole.
TEST_F(ListingTest, FullAtMoreThan59000CharactersBeforeAnItem) {
    // The frame is the 14 characters around the context text, so 58986 letters bring the listing
    // to exactly 59000 before the decision, which is still accepted.
    const size_t contextFrame = std::string("Context ''\r\n\r\n").size();
    installTestModel({std::string(59000 - contextFrame, 'c'), {"a"}, {}, {}});
    EXPECT_EQ(listed().size(), 59000u + std::string("D1: 'a'\r\n\r\n\r\n").size());

    // One letter more makes 59001 characters before the decision, and the listing is refused.
    installTestModel({std::string(59001 - contextFrame, 'c'), {"a"}, {}, {}});
    listed(0);
    EXPECT_STREQ(errorText, "Buffer too small");
}

struct OverflowCase {
    const char* name;
    ModelSpec model;
    int16_t result;
};

class ListingOverflowTest : public ListingTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ListingOverflowTest, TestsForFullOnlyBeforeItems) {
    installTestModel(GetParam().model);
    // errorText is global and may still hold an earlier message; it is cleared so that an empty
    // text afterwards shows that none was written.
    errorText[0] = '\0';
    const std::string listing = listed(GetParam().result);
    EXPECT_STREQ(errorText, GetParam().result == 0 ? "Buffer too small" : "");
    if (GetParam().result == 1) {
        // An accepted listing must hold the 60000 character text whole, with its number and quotes
        // on top.
        EXPECT_GT(listing.size(), 60000u);
    }
}

const std::string kLong(60000, 'x');

// Where the long text stands decides the result. As the last decision, answer or rule it has no
// item after it, so the listing succeeds; a further decision, question, answer or rule behind it
// is refused. A long context is refused even when the model holds nothing else.
INSTANTIATE_TEST_SUITE_P(
    Items, ListingOverflowTest,
    ::testing::Values(OverflowCase{"LongContextAlone", {kLong, {}, {}, {}}, 0},
                      OverflowCase{"LongLastDecision", {{}, {"a", kLong}, {}, {}}, 1},
                      OverflowCase{"DecisionAfterALongOne", {{}, {kLong, "b"}, {}, {}}, 0},
                      OverflowCase{"QuestionAfterALongDecision", {{}, {kLong}, {{"q", {}, ""}}, {}}, 0},
                      OverflowCase{"AnswerAfterALongQuestion", {{}, {}, {{kLong, {"a"}, ""}}, {}}, 0},
                      OverflowCase{"LongLastAnswer", {{}, {}, {{"q", {"a", kLong}, ""}}, {}}, 1},
                      OverflowCase{"RuleAfterALongWhy", {{}, {}, {{"q", {}, kLong}}, {{"r", ""}}}, 0},
                      OverflowCase{"LongLastRule", {{}, {}, {}, {{"r", ""}, {kLong, ""}}}, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace infero
