// The Rules page's reading of rule texts, and what the Builder tells the
// user while typing: whether the rule compiles, a "then" inside the IF text,
// characters the file cannot hold.
#include <QApplication>

#include "builder_support.h"
#include "kb/model.h"
#include "ui/controls.h"

namespace infero::testing {
namespace {

class RulePageTest : public BuilderTest {
protected:
    // The model has decisions 1 and 2 and one question with two answers. q1a1, q1a2, d1 and d2
    // therefore exist, while q7a1 does not.
    void open(std::vector<RuleSpec> ruleSpecs) {
        installTestModel({.context = {},
                          .decisions = {"a", "b"},
                          .questions = {QuestionSpec{"q", {"y", "n"}, ""}},
                          .rules = std::move(ruleSpecs)});
        modelLoaded = 1;
        openBuilderWindow();
        showPage(ID_PAGE_RULES);
    }
};

TEST_F(RulePageTest, StoredTextsShowAsTheirFields) {
    struct Case {
        const char* text;
        const char* ifText;
        const char* thenText;
    };
    // Fields show what the text says, whether or not the model has such a decision. White space
    // before THEN is dropped, \r\n shows as \n, and a number is kept to 16 bits: 70000 - 65536 =
    // 4464.
    const std::vector<Case> cases = {
        {"IF q1a2 and d3 THEN D4", "q1a2 and d3", "4"},
        {"if q1a1 then d2.", "q1a1", "2"},
        {"IF d1 THEN D?", "d1", "?"},
        {"IF a\r\n THEN D2", "a\n", "2"},
        {"if then d2", "", "2"},
        {"IF d1 THEN D70000", "d1", "4464"},
    };
    std::vector<RuleSpec> specs;
    for (const Case& c : cases) specs.push_back({c.text, ""});
    open(specs);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(text(ID_RULE_IF).toStdString(), cases[i].ifText) << cases[i].text;
        EXPECT_EQ(text(ID_RULE_THEN).toStdString(), cases[i].thenText) << cases[i].text;
        click(ID_NEXT);
    }
    // Each Next above also stores, so this shows that reading six differently written rules
    // altered none.
    EXPECT_EQ(modelChanged, 0);
}

TEST_F(RulePageTest, TheStatusLineFollowsTheTyping) {
    open({{"IF q1a1 THEN D1", ""}});
    EXPECT_EQ(text(ID_RULE_STATUS), "The rule compiles.");
    type(ID_RULE_IF, "q1a1 and");
    EXPECT_TRUE(text(ID_RULE_STATUS).startsWith("Error: ")) << text(ID_RULE_STATUS).toStdString();
    // Well formed, but the model has no question 7: the status checks references as well as
    // syntax.
    type(ID_RULE_IF, "q1a1 and q7a1");
    EXPECT_TRUE(text(ID_RULE_STATUS).startsWith("Error: ")) << text(ID_RULE_STATUS).toStdString();
    // The rule would read "IF q1a1 then d2 THEN D1", whose condition ends at the first "then". The
    // user is told that, not given a compiler error.
    type(ID_RULE_IF, "q1a1 then d2");
    EXPECT_EQ(text(ID_RULE_STATUS), "The IF text holds \"then\": the condition would end there.");
    type(ID_RULE_IF, "q1a1 and d2");
    EXPECT_EQ(text(ID_RULE_STATUS), "The rule compiles.");
    EXPECT_STREQ(rules[0].text, "IF q1a1 THEN D1") << "compiled on a scratch copy";
    // The scratch compilation leaves no code behind in the model's rule either.
    EXPECT_EQ(rules[0].code, nullptr);
}

TEST_F(RulePageTest, ALongStatusStaysOnItsLineUnderTheIfField) {
    open({{"IF q1a1 THEN D1", ""}});
    QWidget* line = controlById(builder, ID_RULE_STATUS);
    // Taken before the typing, so that a line that grows or moves with a long message is noticed.
    // The tool tip holds the message in full.
    const QRect place = line->geometry();
    type(ID_RULE_IF, "q1a1 and q1a2 and q1a1 and q1a2 and q1a1 and q1a2 xyzzy");
    EXPECT_EQ(line->geometry(), place);
    EXPECT_EQ(line->toolTip(), text(ID_RULE_STATUS));
}

TEST_F(RulePageTest, ThenNumbersWrapAsTheCompilerReadsThem) {
    open({{"IF q1a1 THEN D1", ""}});
    // A leading D or space is skipped. "7d" and "-1" are not plain numbers and give D?, and 70000
    // wraps to 4464.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"D7", "IF q1a1 THEN D7"}, {" 7", "IF q1a1 THEN D7"},       {"7d", "IF q1a1 THEN D?"},
        {"-1", "IF q1a1 THEN D?"}, {"70000", "IF q1a1 THEN D4464"},
    };
    for (const auto& [typed, stored] : cases) {
        type(ID_RULE_THEN, typed);
        sendMessage(builder, PM_STORE_EDITS);
        EXPECT_STREQ(rules[0].text, stored) << typed;
    }
}

TEST_F(RulePageTest, CharactersTheFileCannotHoldAreNamedWhereTheyAreTyped) {
    open({{"IF q1a1 THEN D1", ""}});
    type(ID_RULE_WHY, QString::fromUtf8("Gefährlich \u2603 und \u03A9"));
    // Only the snowman and the omega are named: ä has a place in Windows-1252.
    EXPECT_EQ(text(ID_NOTICE), QString::fromUtf8("Saved as \"?\": \u2603\u03A9 (not in Windows-1252)"));
    type(ID_RULE_WHY, QString::fromUtf8("Gefährlich"));
    EXPECT_EQ(text(ID_NOTICE), "");
    sendMessage(builder, PM_STORE_EDITS);
    // ä is the single byte E4. The escape ends before the h, which is no hex digit.
    EXPECT_STREQ(rules[0].why, "Gef\xe4hrlich");
}

}  // namespace
}  // namespace infero::testing
