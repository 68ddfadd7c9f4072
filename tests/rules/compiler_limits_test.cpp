// Texts at and past the compiler's limits: long, many terms, deep nesting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kb/blocks.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {
namespace {

constexpr const char* kTooManyTerms = "Rule is too long: more than 1000 terms.";

// Compiles the text on construction and frees the text and the compiled arrays when it goes out of
// scope. A copy would free the same blocks again, so it must not be copied.
struct CompiledRule {
    Rule rule{};
    int16_t result;
    explicit CompiledRule(const std::string& text) {
        rule.text = newText(text.c_str());
        result = compileRule(rule);
    }
    ~CompiledRule() {
        releaseCompiled(rule);
        freeBlock(rule.text);
    }
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// «d1 or d2 or ... dN», every literal padded with spaces to the given width.
std::string orChain(int literals, size_t width = 0) {
    std::string condition;
    for (int i = 1; i <= literals; ++i) {
        std::string literal = "d" + std::to_string(i);
        // resize would cut a literal longer than the width, hence the larger of the two.
        literal.resize(std::max(width, literal.size()), ' ');
        condition += (i > 1 ? " or " : "") + literal;
    }
    return condition;
}

TEST(CompilerLimitsTest, TextOfMaximumFieldLengthCompiles) {
    // The chain has 500 * 58 + 499 * 4 = 30996 characters, or 31007 with «if » and « then d7». The
    // 1660 spaces put in before the last 8 characters bring it to 32667.
    std::string text = "if " + orChain(500, 58) + " then d7";
    text.insert(text.size() - 8, 32667 - text.size(), ' ');
    ASSERT_EQ(text.size(), 32667u);

    CompiledRule compiled(text);
    ASSERT_EQ(compiled.result, 1) << errorText;
    ASSERT_EQ(compiled.rule.codeLength, 999);
    ASSERT_EQ(compiled.rule.literalCount, 500);
    // Literals are numbered from 10 in reading order. The 499 operators all follow them because
    // the chain groups to the right.
    for (int k = 0; k < 500; ++k) {
        EXPECT_EQ(compiled.rule.code[k], 10 + k);
        EXPECT_EQ(compiled.rule.litDecision[k], k + 1);
    }
    for (int k = 500; k < 999; ++k) EXPECT_EQ(compiled.rule.code[k], TOKEN_OR);
    EXPECT_EQ(compiled.rule.thenDecision, 7);
}

TEST(CompilerLimitsTest, LongTextBeyondFiveThousandCharactersCompiles) {
    const std::string text =
        "if " + std::string(6000, ' ') + "q12a3 and d4" + std::string(6000, ' ') + " then d5";
    CompiledRule compiled(text);
    ASSERT_EQ(compiled.result, 1) << errorText;
    // Two literals and then AND, which is 0: the 12000 spaces leave no trace in the code.
    EXPECT_EQ(std::vector<int16_t>(compiled.rule.code, compiled.rule.code + compiled.rule.codeLength),
              (std::vector<int16_t>{10, 11, 0}));
}

TEST(CompilerLimitsTest, ThousandTokensCompileAndOneMoreIsRefused) {
    // 999 negations and one literal make 1000 tokens, with the literal first and the negations
    // after it.
    CompiledRule atLimit("if " + repeated("not ", 999) + "d1 then d2");
    ASSERT_EQ(atLimit.result, 1) << errorText;
    EXPECT_EQ(atLimit.rule.codeLength, 1000);
    EXPECT_EQ(atLimit.rule.code[999], TOKEN_NOT);

    // A refused text must leave the result of the last good compile in place, so the pointer
    // itself is compared and not just the contents.
    const int16_t* kept = atLimit.rule.code;
    replaceText(atLimit.rule.text, ("if " + repeated("not ", 1000) + "d1 then d2").c_str());
    EXPECT_EQ(compileRule(atLimit.rule), 0);
    EXPECT_STREQ(errorText, kTooManyTerms);
    EXPECT_EQ(atLimit.rule.code, kept);
}

TEST(CompilerLimitsTest, TooManyTermsAreRefused) {
    const std::vector<std::string> conditions = {
        orChain(501),                         // 1001 tokens, refused when the last operator is emitted
        orChain(1001),                        // refused by the depth of the right-grouped chain
        repeated("d1 and ", 600) + "not d2",  // mixed operators
        repeated("not ", 20000) + "d1",       // deep negation
        repeated("not (", 5000) + "d1" + std::string(5000, ')'),
    };
    for (const std::string& condition : conditions) {
        // Each condition gets a fresh rule, so a null code pointer shows that a refusal stores
        // nothing. Failure output quotes 40 characters because some conditions run to tens of
        // thousands.
        CompiledRule compiled("if " + condition + " then d9");
        EXPECT_EQ(compiled.result, 0) << condition.substr(0, 40);
        EXPECT_STREQ(errorText, kTooManyTerms) << condition.substr(0, 40);
        EXPECT_EQ(compiled.rule.code, nullptr);
    }
}

// Each level removes one pair of parentheses without going deeper, so nesting
// alone neither recurses nor fails.
TEST(CompilerLimitsTest, DeepParenthesesReadAsTheirInnerLiteral) {
    // 40000 parentheses surround a single literal, and a single token comes out.
    CompiledRule compiled("if " + std::string(20000, '(') + "d3" + std::string(20000, ')') + " then d1");
    ASSERT_EQ(compiled.result, 1) << errorText;
    ASSERT_EQ(compiled.rule.codeLength, 1);
    EXPECT_EQ(compiled.rule.litDecision[0], 3);
}

}  // namespace
}  // namespace infero
