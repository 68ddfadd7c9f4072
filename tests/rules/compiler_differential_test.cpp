// The compiler against the plain steps: generated rule texts, well formed and
// mangled, must compile to the same code, rows and decision, or fail with the
// same message.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kb/blocks.h"
#include "kb/model.h"
#include "reference/reference_compiler.h"
#include "rules/compiler.h"

namespace infero {
namespace {

class TextGenerator {
public:
    explicit TextGenerator(uint32_t seed) : random_(seed) {}

    // A condition built as the Builder would, with parentheses doubled,
    // dropped or moved and spaces taken away or added here and there.
    std::string condition(int depth) {
        const int choice = below(depth <= 0 ? 3 : 8);
        if (choice == 0) return "d" + std::to_string(below(40) - 2);
        if (choice == 1) return "q" + std::to_string(below(30)) + "a" + std::to_string(below(5));
        if (choice == 2)
            return pick({"x", "d", "q1", "dx", "a2q1", "q 1 a 2", "d1 d2", "()", " ", "or", "d1 or", "and d2",
                         "not"});
        if (choice == 3) return "not" + pick({" ", "(", "", "  "}) + condition(depth - 1);
        if (choice == 4) return "(" + condition(depth - 1) + pick({")", "))", ") ", ""});
        if (choice == 5) return pick({"(", "((", " ("}) + condition(depth - 1) + ")";
        return condition(depth - 1) + separator() + condition(depth - 1);
    }

    std::string ruleText() {
        std::string text = pick({"if ", "IF ", "rule: if ", "if", " if  "}) + condition(below(7));
        text += pick({" then d", " THEN D", " then ", " then decide ", "then d", " then d?"});
        text += std::to_string(below(50));
        return mangle(text);
    }

private:
    std::string separator() {
        return pick({" or ", " and ", " OR ", " And ", "  or  ", " or(", ")or ", " and(", " or", "and ",
                     "\tor ", " or\n"});
    }

    // Now and then a character is dropped, doubled or replaced by one the language uses.
    std::string mangle(std::string text) {
        const int changes = below(4) == 0 ? below(4) : 0;
        for (int c = 0; c < changes && !text.empty(); ++c) {
            const size_t at = static_cast<size_t>(below(static_cast<int>(text.size())));
            const int how = below(3);
            if (how == 0) text.erase(at, 1);
            if (how == 1) text.insert(at, 1, text[at]);
            if (how == 2) text[at] = "() dqa1o"[below(8)];
        }
        return text;
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + below(static_cast<int>(choices.size())));
    }

    std::mt19937 random_;
};

reference::CompiledText compileWithCompiler(const std::string& text) {
    Rule rule{};
    rule.text = newText(text.c_str());
    reference::CompiledText result;
    result.compiled = compileRule(rule) == 1;
    if (result.compiled) {
        result.code.assign(rule.code, rule.code + rule.codeLength);
        for (int k = 0; k < rule.literalCount; ++k)
            result.rows.push_back({rule.litQuestion[k], rule.litAnswer[k], rule.litDecision[k]});
        result.thenDecision = rule.thenDecision;
    } else {
        result.message = errorText;
    }
    releaseCompiled(rule);
    freeBlock(rule.text);
    return result;
}

TEST(CompilerDifferentialTest, GeneratedTextsCompileAsThePlainStepsDo) {
    TextGenerator generator(20261222);
    int compiled = 0;
    for (int n = 0; n < 20000; ++n) {
        const std::string text = generator.ruleText();
        const reference::CompiledText expected = reference::compileText(text.c_str());
        ASSERT_EQ(compileWithCompiler(text), expected) << "rule text: \"" << text << "\"";
        if (expected.compiled) ++compiled;
    }
    // Both outcomes are well represented, or the comparison proves little.
    EXPECT_GT(compiled, 4000);
    EXPECT_LT(compiled, 16000);
}

}  // namespace
}  // namespace infero
