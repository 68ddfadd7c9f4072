/*
 * Reads a rule text twice and warns where the two readings differ. The text is cut into tokens,
 * which a strict parser turns into a condition tree by the usual precedence; the compiled token
 * code becomes a tree of the same form. One function prints both trees, and the printed texts are
 * compared. The references in the text are also matched in order with the compiled literal rows,
 * which gives the rows their columns and shows what the compiler passed over. The rule must have
 * compiled: the positions of IF and THEN are taken for granted.
 */
#include "lint/rule_reading.h"

#include <cctype>
#include <memory>
#include <optional>

namespace infero {

namespace {

enum class TokenKind { If, Then, And, Or, Not, Open, Close, Reference, Other };

// The three numbers mean something only for a Reference: a word such as d3x leaves 3 in decision
// and still ends up as Other.
struct Token {
    TokenKind kind;
    int column;  // from 1
    std::string word;
    int16_t question = 0;
    int16_t answer = 0;
    int16_t decision = 0;
    bool wrapped = false;  // a number past 32767, which the compiler keeps in 16 bits
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Digits or "?" (a deleted item) after a letter, read as the compiler reads them.
bool readNumber(const std::string& word, size_t& at, int16_t& value, bool& wrapped) {
    if (at < word.size() && word[at] == '?') {
        ++at;
        value = 0;
        return true;
    }
    const size_t start = at;
    uint32_t number = 0;
    while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]))) {
        // Cut to 16 bits after each digit, so the product cannot overflow and the value wraps:
        // 70000 becomes 4464, and 40000 becomes -25536 in the cast below. One large number marks
        // the whole token, so the flag is never reset here.
        const uint32_t exact = number * 10 + static_cast<uint32_t>(word[at] - '0');
        wrapped = wrapped || exact > 32767;
        number = exact & 0xFFFF;
        ++at;
    }
    value = static_cast<int16_t>(number);
    return at > start;
}

void classify(Token& token) {
    const std::string& w = token.word;
    if (w == "if")
        token.kind = TokenKind::If;
    else if (w == "then")
        token.kind = TokenKind::Then;
    else if (w == "and")
        token.kind = TokenKind::And;
    else if (w == "or")
        token.kind = TokenKind::Or;
    else if (w == "not")
        token.kind = TokenKind::Not;
    if (token.kind != TokenKind::Other) return;
    // The caller passes no empty word, so w[0] exists.
    size_t at = 1;
    if (w[0] == 'd') {
        if (readNumber(w, at, token.decision, token.wrapped) && at == w.size())
            token.kind = TokenKind::Reference;
    } else if (w[0] == 'q') {
        // For q1a2 the first number ends at index 2, the a is stepped over, and the second number
        // must end with the word; q1a2x stays Other.
        if (readNumber(w, at, token.question, token.wrapped) && at < w.size() && w[at] == 'a' &&
            readNumber(w, ++at, token.answer, token.wrapped) && at == w.size())
            token.kind = TokenKind::Reference;
    }
}

// Words as a person reads them: separated by any blank and by parentheses.
std::vector<Token> tokensOf(const char* text) {
    std::vector<Token> tokens;
    const std::string s(text);
    size_t at = 0;
    while (at < s.size()) {
        if (isBlank(s[at])) {
            ++at;
            continue;
        }
        Token token{TokenKind::Other, static_cast<int>(at + 1), ""};
        if (s[at] == '(' || s[at] == ')') {
            token.kind = s[at] == '(' ? TokenKind::Open : TokenKind::Close;
            token.word = s.substr(at++, 1);
            tokens.push_back(token);
            continue;
        }
        // Blanks and parentheses were handled above, so at least one character is taken: the outer
        // loop advances and the word is not empty.
        const size_t start = at;
        while (at < s.size() && !isBlank(s[at]) && s[at] != '(' && s[at] != ')') ++at;
        token.word = s.substr(start, at - start);
        // Only A to Z are folded, as in the compiler; messages built from these words therefore
        // show them in lower case.
        for (char& c : token.word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        classify(token);
        tokens.push_back(token);
    }
    return tokens;
}

// A condition as a tree; n-ary AND and OR so that grouping a run of one
// operator either way reads the same.
struct Node {
    // A Not has exactly one child, an And or Or two or more, a Literal none.
    enum class Kind { Literal, Not, And, Or } kind;
    int16_t question = 0, answer = 0, decision = 0;
    std::vector<std::unique_ptr<Node>> children;
};

std::unique_ptr<Node> literal(int16_t q, int16_t a, int16_t d) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Literal;
    node->question = q;
    node->answer = a;
    node->decision = d;
    return node;
}

// Takes over the children of a side of the same kind, left side first, so 'd1 and (d2 and d3)' and
// '(d1 and d2) and d3' both become one And with three children. No And thus has an And as a direct
// child, and no Or an Or.
std::unique_ptr<Node> combine(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    for (auto* side : {&left, &right}) {
        if ((*side)->kind == kind) {
            for (auto& child : (*side)->children) node->children.push_back(std::move(child));
        } else {
            node->children.push_back(std::move(*side));
        }
    }
    return node;
}

std::unique_ptr<Node> negation(std::unique_ptr<Node> operand) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Not;
    node->children.push_back(std::move(operand));
    return node;
}

std::string literalText(int16_t q, int16_t a, int16_t d) {
    if (d != 0) return "d" + std::to_string(d);
    return "q" + std::to_string(q) + "a" + std::to_string(a);
}

std::string textOf(const Node& node) {
    switch (node.kind) {
        case Node::Kind::Literal:
            return literalText(node.question, node.answer, node.decision);
        case Node::Kind::Not: {
            const Node& operand = *node.children[0];
            const bool bare = operand.kind == Node::Kind::Literal || operand.kind == Node::Kind::Not;
            return bare ? "not " + textOf(operand) : "not (" + textOf(operand) + ")";
        }
        case Node::Kind::And:
        case Node::Kind::Or:
            break;
    }
    const bool isAnd = node.kind == Node::Kind::And;
    std::string text;
    for (const auto& child : node.children) {
        if (!text.empty()) text += isAnd ? " and " : " or ";
        // AND binds tighter than OR, so just an OR inside an AND needs parentheses: '(d1 or d2)
        // and d3', but 'd1 and d2 or d3'.
        const bool group = isAnd && child->kind == Node::Kind::Or;
        text += group ? "(" + textOf(*child) + ")" : textOf(*child);
    }
    return text;
}

// Runs the compiled code, where operators follow their operands, on a stack of trees. With the
// code 10, 11, 2, 0 rows 0 and 1 are pushed, row 1 is negated in place, and the two become 'row 0
// and not row 1'. An operator that lacks operands is skipped, and code of length 0 gives null.
std::unique_ptr<Node> compiledTree(const Rule& rule) {
    std::vector<std::unique_ptr<Node>> stack;
    for (int t = 0; t < rule.codeLength; ++t) {
        const int16_t token = rule.code[t];
        if (token >= 10) {
            const int k = token - 10;
            stack.push_back(literal(rule.litQuestion[k], rule.litAnswer[k], rule.litDecision[k]));
        } else if (token == 2 && !stack.empty()) {
            stack.back() = negation(std::move(stack.back()));
        } else if (stack.size() >= 2) {
            // The right operand was pushed last, so it comes off first; taking them the other way
            // round would reverse the printed order.
            auto right = std::move(stack.back());
            stack.pop_back();
            auto left = std::move(stack.back());
            stack.back() =
                combine(token == 0 ? Node::Kind::And : Node::Kind::Or, std::move(left), std::move(right));
        }
    }
    return stack.empty() ? nullptr : std::move(stack.back());
}

// The condition read with the usual rules: NOT before AND before OR, any
// blank or parenthesis between words. Stops at the first thing that does not
// fit, with its column and what is wrong.
class StrictParser {
public:
    // The range is half-open: end is the index of the first token after the condition. The tokens
    // are held by reference and must outlive the parser.
    StrictParser(const std::vector<Token>& tokens, size_t begin, size_t end)
        : tokens_(tokens), at_(begin), end_(end) {}

    std::unique_ptr<Node> parse() {
        auto tree = parseOr();
        // parseOr stops at whatever it cannot continue with, so a leftover token is an error: in
        // 'd1 d2' the tree of d1 is complete and d2 is reported.
        if (tree && at_ < end_) return fail(tokens_[at_], describeUnexpected(tokens_[at_]));
        return tree;
    }

    int column = 0;
    std::string problem;

private:
    std::unique_ptr<Node> fail(const Token& token, std::string what) {
        if (problem.empty()) {
            column = token.column;
            problem = std::move(what);
        }
        return nullptr;
    }

    // Nothing inside the condition is left to point at, so the column is that of the token right
    // after it, or 0 where there is none.
    std::unique_ptr<Node> failAtEnd(std::string what) {
        if (problem.empty()) {
            column = end_ < tokens_.size() ? tokens_[end_].column : 0;
            problem = std::move(what);
        }
        return nullptr;
    }

    static std::string describeUnexpected(const Token& token) {
        if (token.kind == TokenKind::Close) return "')' closes nothing";
        if (token.kind == TokenKind::Other) return "'" + token.word + "' is not a word of the rule language";
        return "no 'and' or 'or' before '" + token.word + "'";
    }

    // One function per level of precedence: parseOr calls parseAnd, which calls parseNot, and a
    // parenthesis in parseAtom starts again at parseOr. After a failure each returns null with
    // problem set, and the callers pass the null on without a message of their own.
    std::unique_ptr<Node> parseOr() {
        auto left = parseAnd();
        while (left && at_ < end_ && tokens_[at_].kind == TokenKind::Or) {
            ++at_;
            auto right = parseAnd();
            if (!right) return nullptr;
            left = combine(Node::Kind::Or, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd() {
        auto left = parseNot();
        while (left && at_ < end_ && tokens_[at_].kind == TokenKind::And) {
            ++at_;
            auto right = parseNot();
            if (!right) return nullptr;
            left = combine(Node::Kind::And, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseNot() {
        if (at_ < end_ && tokens_[at_].kind == TokenKind::Not) {
            ++at_;
            // The recursion accepts 'not not d1'. The operand is a single atom or group, so in
            // 'not d1 and d2' only d1 is negated.
            auto operand = parseNot();
            return operand ? negation(std::move(operand)) : nullptr;
        }
        return parseAtom();
    }

    std::unique_ptr<Node> parseAtom() {
        // The token at at_ - 1 may lie before the range: an empty condition is reported as nothing
        // after 'if'.
        if (at_ >= end_)
            return failAtEnd(at_ > 0 ? "nothing after '" + tokens_[at_ - 1].word + "'" : "no condition");
        const Token& token = tokens_[at_];
        if (token.kind == TokenKind::Open) {
            ++at_;
            auto inner = parseOr();
            if (!inner) return nullptr;
            // Reported at the opening parenthesis, also when the inner part merely stopped early:
            // '(d1 d2)' gets this message and not one about d2.
            if (at_ >= end_ || tokens_[at_].kind != TokenKind::Close)
                return fail(token, "this '(' is not closed");
            ++at_;
            return inner;
        }
        if (token.kind == TokenKind::Reference) {
            ++at_;
            return literal(token.question, token.answer, token.decision);
        }
        if (token.kind == TokenKind::Other) return fail(token, describeUnexpected(token));
        return fail(token, "'" + token.word + "' where a reference or '(' belongs");
    }

    const std::vector<Token>& tokens_;
    size_t at_;
    size_t end_;
};

std::string wordsFrom(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string words;
    for (size_t i = from; i < to; ++i) words += (words.empty() ? "" : " ") + tokens[i].word;
    return words;
}

void add(std::vector<LintFinding>& findings, int rule, int column, std::string message) {
    findings.push_back({LintSubject::Rule, rule, LintSeverity::Warning, column, std::move(message)});
}

// Both sides hold 0 in the fields they do not use and numbers cut to 16 bits, so a plain
// comparison also matches wrapped numbers.
bool sameRow(const Token& token, int16_t q, int16_t a, int16_t d) {
    return token.question == q && token.answer == a && token.decision == d;
}

}  // namespace

std::string conditionText(const Rule& compiled) {
    const auto tree = compiledTree(compiled);
    return tree ? textOf(*tree) : "";
}

void checkRuleReading(const char* text, const Rule& compiled, int ruleNumber,
                      std::vector<LintFinding>& findings, std::vector<ReferenceAt>& references,
                      int& thenColumn) {
    const std::vector<Token> tokens = tokensOf(text);
    // A rule that compiled has both words, and THEN is sought from IF onwards, so ifAt < thenAt
    // and the condition lies between them.
    size_t ifAt = 0;
    while (ifAt < tokens.size() && tokens[ifAt].kind != TokenKind::If) ++ifAt;
    size_t thenAt = ifAt;
    while (thenAt < tokens.size() && tokens[thenAt].kind != TokenKind::Then) ++thenAt;
    if (ifAt > 0 && ifAt < tokens.size())
        add(findings, ruleNumber, tokens[0].column,
            "the compiler ignores '" + wordsFrom(tokens, 0, ifAt) + "' in front of IF");

    // The condition.
    const std::string compiledText = conditionText(compiled);
    StrictParser parser(tokens, ifAt + 1, thenAt);
    const auto strict = parser.parse();
    // A tab or line break anywhere in the text is enough for the hint; it is not tied to the place
    // of the finding.
    const bool blanks = std::string(text).find_first_of("\t\r\n") != std::string::npos;
    const std::string spacesOnly = blanks ? " (the compiler separates words by spaces only)" : "";
    std::vector<const Token*> written;
    for (size_t i = ifAt + 1; i < thenAt && i < tokens.size(); ++i)
        if (tokens[i].kind == TokenKind::Reference) written.push_back(&tokens[i]);
    size_t next = 0;
    // The size of written stands for "none ignored".
    size_t firstIgnored = written.size();
    // The compiler emits literals from left to right, so one forward pass pairs them with the
    // written references. Written q1a1, q1a2, d3 against compiled q1a1, d3: the first pair leaves
    // next at 1, d3 is found at 2, and the step over index 1 makes q1a2 the first ignored. A row
    // without a match keeps column 0 and leaves next alone, so that later rows can still be
    // paired.
    for (int k = 0; k < compiled.literalCount; ++k) {
        ReferenceAt reference{compiled.litQuestion[k], compiled.litAnswer[k], compiled.litDecision[k], 0};
        size_t match = next;
        while (match < written.size() &&
               !sameRow(*written[match], reference.question, reference.answer, reference.decision))
            ++match;
        if (match < written.size()) {
            if (match > next && firstIgnored == written.size()) firstIgnored = next;
            reference.column = written[match]->column;
            next = match + 1;
        }
        // Appended for each row, matched or not, so the new entries keep the order of the literal
        // rows.
        references.push_back(reference);
    }
    // References after the last match were passed over too; an earlier one already noted takes
    // precedence.
    if (next < written.size() && firstIgnored == written.size()) firstIgnored = next;
    for (const Token* token : written)
        if (token->wrapped)
            add(findings, ruleNumber, token->column,
                "'" + token->word + "' is read as '" +
                    literalText(token->question, token->answer, token->decision) +
                    "': numbers are kept in 16 bits");
    if (!strict) {
        add(findings, ruleNumber, parser.column,
            parser.problem + spacesOnly + "; the compiler reads the condition as '" + compiledText + "'");
    } else if (textOf(*strict) != compiledText) {
        // An ignored reference explains the difference best. Otherwise the grouping differs, as
        // with '(q1a1) and (q1a2) or d3': compiled it is 'q1a1 and (q1a2 or d3)', by the usual
        // rules 'q1a1 and q1a2 or d3'.
        if (firstIgnored < written.size()) {
            add(findings, ruleNumber, written[firstIgnored]->column,
                "the compiler ignores '" + written[firstIgnored]->word + "'" + spacesOnly +
                    ": it reads the condition as '" + compiledText + "'");
        } else {
            // The strict parse succeeded, so a token at ifAt + 1 exists.
            add(findings, ruleNumber, tokens[ifAt + 1].column,
                "the compiler groups the condition otherwise than it looks: it reads '" + compiledText + "'" +
                    spacesOnly);
        }
    }

    // The THEN part: one decision, nothing after it.
    thenColumn = thenAt + 1 < tokens.size() ? tokens[thenAt + 1].column : 0;
    if (thenAt + 1 >= tokens.size()) return;
    const Token& first = tokens[thenAt + 1];
    const std::string reads = "D" + std::to_string(compiled.thenDecision);
    // The first letter is tested as well, since q0a1 and q?a1 also have question 0.
    if (first.kind != TokenKind::Reference || first.question != 0 || first.word[0] != 'd') {
        add(findings, ruleNumber, first.column,
            "THEN '" + wordsFrom(tokens, thenAt + 1, tokens.size()) +
                "' names no decision as Dn; the compiler reads " + reads);
    } else if (thenAt + 2 < tokens.size()) {
        // The column is that of the first surplus word, while the message quotes them all: 'and
        // d2' for 'then d1 and d2'.
        add(findings, ruleNumber, tokens[thenAt + 2].column,
            "a rule concludes one decision: the compiler ignores '" +
                wordsFrom(tokens, thenAt + 2, tokens.size()) + "' after " + reads);
    }
}

}  // namespace infero
