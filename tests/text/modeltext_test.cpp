/*
 * Checks the readable text form of a model in both directions. The round-trip tests note the texts
 * of the model in the globals, write them with modelToText, read that back through readText, which
 * installs the result in place of the model, and compare the texts again. The other tests set
 * exact wording for the writer, or give the reader hand-written text and check the texts, names,
 * line numbers and messages that come out. The globals carry the model between the helpers, and
 * the fixture empties them around each test.
 */
#include "text/modeltext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::ModelSpec;
using testing::ModelTest;

// Every text of the model in the globals, in file order; null reads as empty,
// as it does in the .rkb file.
std::vector<std::string> textsOfModel() {
    auto text = [](const char* t) { return std::string(t == nullptr ? "" : t); };
    // The counts go in among the texts, so that two models with the same texts split differently
    // between their lists do not compare as equal.
    std::vector<std::string> texts{text(contextText), "decisions " + std::to_string(decisionCount)};
    for (int d = 0; d < decisionCount; ++d) texts.push_back(text(decisions[d].text));
    texts.push_back("questions " + std::to_string(questionCount));
    for (int q = 0; q < questionCount; ++q) {
        texts.push_back(text(questions[q].text));
        texts.push_back(text(questions[q].why));
        texts.push_back("answers " + std::to_string(questions[q].answerCount));
        for (int a = 0; a < questions[q].answerCount; ++a) texts.push_back(text(questions[q].answers[a]));
    }
    texts.push_back("rules " + std::to_string(ruleCount));
    for (int r = 0; r < ruleCount; ++r) {
        texts.push_back(text(rules[r].text));
        texts.push_back(text(rules[r].why));
    }
    return texts;
}

// Reads the text into the globals; the problem, or "" when it was read.
std::string readText(const std::string& text, ModelTextInfo* info = nullptr) {
    KnowledgeBase model;
    ModelTextInfo names;
    std::string problem;
    // The text is read into a local model, and the globals change only after all of it has been
    // accepted; a refused text leaves the model that was there before.
    if (!modelFromText(text, "m.txt", model, names, problem)) return problem;
    installModel(model);
    if (info != nullptr) *info = names;
    return "";
}

class ModelTextTest : public ModelTest {};

// Texts of every byte but zero, built of the pieces that are hard to keep:
// line breaks of all kinds, blanks at either end, escapes, non-ASCII bytes.
std::string randomText(std::mt19937& random) {
    // Some pieces look like the text form's own marks. A backslash followed by x41 or by s is here
    // plain text of the model, and must come back as those characters, not as a letter A or a
    // blank.
    static const char* const kPieces[] = {
        "\r\n", "\r",   "\n",   " ",        "\t",    "\\",  "@",     "|",       "#",
        ":",    "IF ",  "q1a2", " THEN d1", "\\x41", "\\s", "@name", "caf\xE9", "\x80\x81\x8D\x9D\xFF",
        "\x01", "\x7F", "\xA0", "word"};
    std::string text;
    // No pieces at all gives an empty text. One piece in five is a single random byte, drawn from
    // 1 because a zero would end the C string early.
    const int pieces = std::uniform_int_distribution<>(0, 6)(random);
    for (int i = 0; i < pieces; ++i) {
        if (std::uniform_int_distribution<>(0, 4)(random) == 0) {
            text += static_cast<char>(std::uniform_int_distribution<>(1, 255)(random));
        } else {
            text += kPieces[std::uniform_int_distribution<size_t>(0, std::size(kPieces) - 1)(random)];
        }
    }
    return text;
}

ModelSpec randomModel(std::mt19937& random) {
    auto count = [&](int most) { return std::uniform_int_distribution<>(0, most)(random); };
    ModelSpec spec;
    // One model in four has no context. The lists below may be empty too, so models with nothing
    // in them also occur.
    if (count(3) > 0) spec.context = randomText(random);
    for (int d = count(4); d > 0; --d) spec.decisions.push_back(randomText(random));
    for (int q = count(4); q > 0; --q) {
        // Braced initialisers are evaluated from left to right, so the text is drawn before the
        // why and the same seed gives the same model.
        testing::QuestionSpec question{randomText(random), {}, randomText(random)};
        for (int a = count(3); a > 0; --a) question.answers.push_back(randomText(random));
        spec.questions.push_back(question);
    }
    for (int r = count(4); r > 0; --r) spec.rules.push_back({randomText(random), randomText(random)});
    return spec;
}

TEST_F(ModelTextTest, TextOfEveryGeneratedModelReadsBackToTheSameTexts) {
    // The fixed seed makes every run try the same 3000 models, so a failure can be repeated.
    std::mt19937 random(14);
    for (int i = 0; i < 3000; ++i) {
        testing::installTestModel(randomModel(random));
        const std::vector<std::string> before = textsOfModel();
        const std::string text = modelToText();
        // This must stop the test: a refused text leaves the old model in the globals, and the
        // comparison below would then pass without anything having been read back.
        ASSERT_EQ(readText(text), "") << text;
        ASSERT_EQ(textsOfModel(), before) << text;
    }
}

// Every model file among the fuzz seeds and the test fixtures that the reader accepts.
TEST_F(ModelTextTest, TextOfEveryStoredModelFileReadsBackToTheSameTexts) {
    int read = 0;
    for (const char* folder : {INFERO_FUZZ_CORPUS "/kbfile", INFERO_TEST_DATA}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file() || readKnowledgeBase(entry.path().c_str()) != 1) continue;
            ++read;
            const std::vector<std::string> before = textsOfModel();
            const std::string text = modelToText();
            ASSERT_EQ(readText(text), "") << entry.path();
            EXPECT_EQ(textsOfModel(), before) << entry.path();
        }
    }
    // Without this the test would pass on nothing if the folders held no file that the reader
    // accepts.
    EXPECT_GT(read, 5);
}

TEST_F(ModelTextTest, WritesOneLinePerTextLineWithReadableCharacters) {
    testing::installTestModel({"Pets\r\nfor caf\xE9s",
                               {"A cat", ""},
                               {{"Flat?", {"yes", " no "}, ""}},
                               {{"IF q1a1 THEN D1", "Cats need\r\n\r\nless room."}}});
    // A text of several lines goes under its key with one '|' line for each, and an empty line
    // becomes a bare '|'. The byte E9 is written as the UTF-8 pair C3 A9, and blanks at the ends
    // of a text become \s so that they can be seen and kept. An empty decision or why still gets
    // its key.
    EXPECT_EQ(modelToText(),
              "# Infero model\n\n"
              "context:\n  | Pets\n  | for caf\xC3\xA9s\n\n"
              "decision 1: A cat\ndecision 2:\n\n"
              "question 1: Flat?\n  why:\n  answer 1: yes\n  answer 2: \\sno\\s\n\n"
              "rule 1: IF q1a1 THEN D1\n  why:\n    | Cats need\n    |\n    | less room.\n");
}

TEST_F(ModelTextTest, NamesBecomeNumbersInRules) {
    ModelTextInfo info;
    ASSERT_EQ(readText("decision @battery_dead: The battery is flat\n"
                       "decision @replace_points: Replace the points\n"
                       "question @points: What do the points look like?\n"
                       "  answer @clean: Clean\n  answer @burned: Burned\n"
                       "rule: IF @points=burned and not @battery_dead THEN @replace_points\n"
                       "rule: IF @points=1 or d1 THEN @battery_dead\n"
                       "rule: IF mail\\@home THEN d1\n"
                       "rule: IF @battery_dead and points=burned THEN @replace_points\n"
                       "rule: IF x=y or battery_dead=1 THEN d1\n",
                       &info),
              "");
    ASSERT_EQ(ruleCount, 5);
    // The answer burned is the second of question 1, which gives q1a2, and replace_points is the
    // second decision, d2.
    EXPECT_STREQ(rules[0].text, "IF q1a2 and not d1 THEN d2");
    // After the name of a question an answer may also be given by its number, so @points=1 is
    // q1a1.
    EXPECT_STREQ(rules[1].text, "IF q1a1 or d1 THEN d1");
    EXPECT_STREQ(rules[2].text, "IF mail@home THEN d1");
    // Without the at sign only a question's name is read as a name.
    EXPECT_STREQ(rules[3].text, "IF d1 and q1a2 THEN d2");
    EXPECT_STREQ(rules[4].text, "IF x=y or battery_dead=1 THEN d1");
    // Names are kept without their at sign, in the order of the items they belong to.
    EXPECT_EQ(info.decisionNames, (std::vector<std::string>{"battery_dead", "replace_points"}));
    EXPECT_EQ(info.answerNames[0], (std::vector<std::string>{"clean", "burned"}));
    EXPECT_EQ(info.ruleLines, (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(ModelTextTest, HandWrittenFormsReadAsTheyLook) {
    // CR LF line ends, blanks at line ends, comments and blank lines between
    // the lines of a text all change nothing.
    ASSERT_EQ(readText("# pets\r\ncontext:   \r\n  |  two spaces \r\n\r\n  |\r\n  | end\\s\r\n"
                       "decision 1:A cat\t\n"),
              "");
    // Of the two blanks after the first '|', one belongs to the mark and one to the text. The bare
    // '|' is an empty line of the text, the blank line before it is not. The \s keeps a blank that
    // would be dropped at the end of a line, and the three lines are joined by CR LF.
    EXPECT_STREQ(contextText, " two spaces\r\n\r\nend ");
    // The key needs no blank after its colon, and the tab at the end is dropped.
    EXPECT_STREQ(decisions[0].text, "A cat");
}

TEST_F(ModelTextTest, MistakesAreNamedWithTheirLine) {
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"decision 1: a\ndecision 3: c\n",
         "m.txt:2: decision 2 comes here, not 3 (numbers are positions, from 1)"},
        {"question 1: q\n  answer 2: a\n",
         "m.txt:2: answer 1 comes here, not 2 (numbers are positions, from 1)"},
        {"answer: a\n", "m.txt:1: an answer belongs after its question"},
        {"decision: a\nwhy: b\n", "m.txt:2: a why text belongs after its question or rule"},
        {"rule: IF d1 THEN d1\nwhy: a\nwhy: b\n", "m.txt:3: this has a why text already, on line 2"},
        {"context: a\n\ncontext: b\n", "m.txt:3: the model has a context already, on line 1"},
        {"  | stray\n", "m.txt:1: a '|' line must follow a line that ends in ':' (such as 'context:')"},
        {"decision 1 a\n",
         "m.txt:1: expected 'context:', 'decision N:', 'question N:', 'answer N:', 'why:' or 'rule N:' "
         "(or a '|' line, a '#' comment)"},
        {"decisions: a\n",
         "m.txt:1: expected 'context:', 'decision N:', 'question N:', 'answer N:', 'why:' or 'rule N:' "
         "(or a '|' line, a '#' comment)"},
        {"decision @x: a\nquestion @x: b\n", "m.txt:2: the name @x is already used on line 1"},
        {"question @q: b\n answer @y: 1\n answer @y: 2\n",
         "m.txt:3: the question has an answer named @y already"},
        {"decision @1x: a\n", "m.txt:1: a name begins with a letter or '_' after '@'"},
        {"rule @r: IF d1 THEN d1\n", "m.txt:1: a rule takes no name"},
        {"why @w: x\n", "m.txt:1: 'why' takes no number and no name"},
        {"\n\nrule: IF @nobody THEN d1\n", "m.txt:3: no decision or question is named @nobody"},
        {"question @q: b\nrule: IF @q THEN d1\n", "m.txt:2: @q is a question: name its answer, as in @q=yes"},
        {"question @q: b\nrule: IF @q=maybe THEN d1\n", "m.txt:2: question @q has no answer named maybe"},
        {"question @q: b\nrule: IF q=maybe THEN d1\n", "m.txt:2: question @q has no answer named maybe"},
        {"decision @d: b\nrule: IF @d=yes THEN d1\n",
         "m.txt:2: @d is a decision; only a question takes '=answer'"},
        {"rule: IF d1 THEN d1 @\n", "m.txt:1: @ must begin a name (write \\@ for an at sign)"},
        {"decision: C:\\data\n", "m.txt:1: unknown escape \\d (write \\\\ for a backslash)"},
        {"decision: a\\q\n", "m.txt:1: unknown escape \\q (write \\\\ for a backslash)"},
        {"decision: a\\\n", "m.txt:1: a backslash ends the line (write \\\\ for a backslash)"},
        {"decision: \\x4\n", "m.txt:1: \\x needs two hexadecimal digits"},
        {"decision: \\x00\n", "m.txt:1: a text cannot hold a zero byte"},
        {"decision: \xE2\x82\n", "m.txt:1: the line is not UTF-8"},
        {"decision: \xC0\xAF\n", "m.txt:1: the line is not UTF-8"},
        {"decision: \xE2\x86\x92\n", "m.txt:1: the character U+2192 has no Windows-1252 byte"},
        {"context:\n  | " + std::string(32667, 'x') + "\n  | y\n",
         "m.txt:1: the text is too long: 32670 bytes, at most 32667 fit a model file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readText(c.text), c.problem);
        // The cases start from the empty model that SetUp left, so any decision found here came
        // from a text that was refused.
        EXPECT_EQ(decisionCount, 0) << "a refused text left a model behind: " << c.problem;
    }
}

TEST_F(ModelTextTest, CountsStopWhereTheFileFormatStops) {
    std::string text;
    for (int d = 0; d < 32768; ++d) text += "decision:\n";
    EXPECT_EQ(readText(text), "m.txt:32768: more than 32767 decisions");
    text.resize(text.size() - std::string("decision:\n").size());
    EXPECT_EQ(readText(text), "");
    EXPECT_EQ(decisionCount, 32767);
}

}  // namespace
}  // namespace infero
