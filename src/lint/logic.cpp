#include "lint/logic.h"

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>

#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// A formula over the answers, as a graph of shared nodes. A node is made
// after its operands, so its index is greater than theirs.
struct FormulaNode {
    enum class Kind { True, False, Answer, Not, And, Or } kind;
    int16_t question = 0;
    int16_t answer = 0;
    std::vector<int> operands;
};

class Formulas {
public:
    Formulas() {
        nodes_.push_back({FormulaNode::Kind::True, 0, 0, {}});
        nodes_.push_back({FormulaNode::Kind::False, 0, 0, {}});
    }
    static constexpr int kTrue = 0;
    static constexpr int kFalse = 1;

    const FormulaNode& operator[](int node) const { return nodes_[node]; }
    size_t size() const { return nodes_.size(); }
    // Drops the nodes made after the first `size`, once a check is done
    // with them; answer nodes are kept (they are shared by number).
    void truncate(size_t size) {
        for (size_t node = size; node < nodes_.size(); ++node)
            if (nodes_[node].kind == FormulaNode::Kind::Answer)
                answers_.erase({nodes_[node].question, nodes_[node].answer});
        nodes_.resize(size);
    }

    int answer(int16_t q, int16_t a) {
        const auto [found, added] = answers_.try_emplace({q, a}, static_cast<int>(nodes_.size()));
        if (added) nodes_.push_back({FormulaNode::Kind::Answer, q, a, {}});
        return found->second;
    }
    int negation(int x) {
        if (x == kTrue) return kFalse;
        if (x == kFalse) return kTrue;
        if (nodes_[x].kind == FormulaNode::Kind::Not) return nodes_[x].operands[0];
        return add({FormulaNode::Kind::Not, 0, 0, {x}});
    }
    int both(int x, int y) { return combine(FormulaNode::Kind::And, {x, y}); }
    int either(const std::vector<int>& xs) { return combine(FormulaNode::Kind::Or, xs); }

private:
    // An n-ary AND or OR: operands of the same kind are taken in (up to a
    // width, so that building stays linear), duplicates dropped, and an
    // operand beside its negation, or two answers to one question under an
    // AND, settle the node. Long runs of one operator, as in a chain of
    // decisions, so become one small node instead of a deep one.
    int combine(FormulaNode::Kind kind, const std::vector<int>& parts) {
        constexpr size_t kWidth = 1024;
        const bool isAnd = kind == FormulaNode::Kind::And;
        const int absorbing = isAnd ? kFalse : kTrue;
        const int neutral = isAnd ? kTrue : kFalse;
        std::vector<int> operands;
        for (int part : parts) {
            if (part == absorbing) return absorbing;
            if (part == neutral) continue;
            const FormulaNode& node = nodes_[part];
            if (node.kind == kind && node.operands.size() < kWidth) {
                operands.insert(operands.end(), node.operands.begin(), node.operands.end());
            } else {
                operands.push_back(part);
            }
        }
        std::sort(operands.begin(), operands.end());
        operands.erase(std::unique(operands.begin(), operands.end()), operands.end());
        std::map<int16_t, int16_t> answerOf;
        for (int operand : operands) {
            const FormulaNode& node = nodes_[operand];
            if (node.kind == FormulaNode::Kind::Not &&
                std::binary_search(operands.begin(), operands.end(), node.operands[0]))
                return absorbing;
            if (isAnd && node.kind == FormulaNode::Kind::Answer) {
                const auto [found, added] = answerOf.try_emplace(node.question, node.answer);
                if (!added && found->second != node.answer) return kFalse;
            }
        }
        if (operands.empty()) return neutral;
        if (operands.size() == 1) return operands[0];
        return add({kind, 0, 0, operands});
    }

    int add(FormulaNode node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size() - 1);
    }
    std::vector<FormulaNode> nodes_;
    std::map<std::pair<int16_t, int16_t>, int> answers_;
};

constexpr int kUnusable = -1;

// The condition of a compiled rule; decision literals take the decision's formula.
int conditionFormula(Formulas& formulas, const Rule& rule, const std::vector<int>& decisionFormula) {
    std::vector<int> stack;
    for (int t = 0; t < rule.codeLength; ++t) {
        const int16_t token = rule.code[t];
        if (token >= TOKEN_LITERAL) {
            const int k = token - TOKEN_LITERAL;
            const int16_t d = rule.litDecision[k];
            if (d == 0) {
                stack.push_back(formulas.answer(rule.litQuestion[k], rule.litAnswer[k]));
            } else {
                if (decisionFormula[d - 1] == kUnusable) return kUnusable;
                stack.push_back(decisionFormula[d - 1]);
            }
        } else if (token == TOKEN_NOT) {
            stack.back() = formulas.negation(stack.back());
        } else {
            const int right = stack.back();
            stack.pop_back();
            stack.back() = token == TOKEN_AND ? formulas.both(stack.back(), right)
                                              : formulas.either({stack.back(), right});
        }
    }
    return stack.back();
}

// Every decision's formula, dependencies first (no recursion, so that a chain
// of 32767 decisions needs no deep stack). A decision on a circle, behind one,
// with a rule that cannot be reasoned about, or with no rule, is unusable.
std::vector<int> decisionFormulas(Formulas& formulas, const Rule* compiled, const std::vector<bool>& usable) {
    const int count = decisionCount;
    std::vector<std::vector<int>> rulesOf(count);
    std::vector<bool> broken(count, false);
    for (int r = 0; r < ruleCount; ++r) {
        const int t = compiled[r].thenDecision;
        if (t < 1 || t > count) continue;
        if (usable[r]) {
            rulesOf[t - 1].push_back(r);
        } else {
            broken[t - 1] = true;
        }
    }
    std::vector<int> waiting(count, 0);
    std::vector<std::vector<int>> dependents(count);
    for (int d = 0; d < count; ++d) {
        for (int r : rulesOf[d]) {
            const Rule& rule = compiled[r];
            for (int k = 0; k < rule.literalCount; ++k) {
                if (rule.litDecision[k] == 0) continue;
                dependents[rule.litDecision[k] - 1].push_back(d);
                ++waiting[d];
            }
        }
    }
    std::vector<int> formula(count, kUnusable);
    std::vector<int> ready;
    for (int d = 0; d < count; ++d)
        if (waiting[d] == 0) ready.push_back(d);
    while (!ready.empty()) {
        const int d = ready.back();
        ready.pop_back();
        if (!broken[d] && !rulesOf[d].empty()) {
            std::vector<int> conditions;
            for (int r : rulesOf[d]) conditions.push_back(conditionFormula(formulas, compiled[r], formula));
            if (std::find(conditions.begin(), conditions.end(), kUnusable) == conditions.end())
                formula[d] = formulas.either(conditions);
        }
        for (int dependent : dependents[d])
            if (--waiting[dependent] == 0) ready.push_back(dependent);
    }
    return formula;
}

enum class Truth : uint8_t { False, True, Unknown };

// Whether some answers make a formula true: a search over the questions it
// reads, each answer tried in turn, cut short as soon as the answers given
// settle the formula.
class Satisfier {
public:
    explicit Satisfier(const Formulas& formulas)
        : formulas_(formulas), values_(formulas.size(), Truth::Unknown) {}

    int64_t spent = 0;

    // witness, when given, receives the answers that make it true (only the
    // questions the formula reads).
    Verdict satisfiable(int root, int64_t budget, std::map<int16_t, int16_t>* witness = nullptr) {
        values_.resize(formulas_.size(), Truth::Unknown);
        assignment_.assign(static_cast<size_t>(questionCount) + 1, 0);
        collectCone(root);
        std::vector<int16_t> variables;
        std::vector<std::vector<int16_t>> domains;
        domainsOfCone(variables, domains);
        const int64_t start = spent;
        auto found = [&] {
            if (witness != nullptr) {
                witness->clear();
                for (int16_t q : variables)
                    if (assignment_[q] != 0) (*witness)[q] = assignment_[q];
            }
            return Verdict::Yes;
        };
        Truth value = evaluate();
        if (value == Truth::True) return found();
        if (value == Truth::False) return Verdict::No;
        // Two whole guesses first, every question at the first answer tried
        // and every question at the last: most formulas are settled by one.
        for (const bool first : {true, false}) {
            for (size_t i = 0; i < variables.size(); ++i)
                assignment_[variables[i]] = first ? domains[i].front() : domains[i].back();
            if (evaluate() == Truth::True) return found();
        }
        for (int16_t q : variables) assignment_[q] = 0;
        evaluate();
        // From here on an answer changes only the nodes above it.
        std::vector<int> choice(variables.size(), -1);
        int level = 0;
        while (level >= 0) {
            if (++choice[level] >= static_cast<int>(domains[level].size())) {
                setAnswer(variables[level], 0);
                choice[level] = -1;
                --level;
                continue;
            }
            setAnswer(variables[level], domains[level][choice[level]]);
            if (spent - start > budget) return Verdict::Undecided;
            value = values_[root_];
            if (value == Truth::True) return found();
            if (value == Truth::Unknown && level + 1 < static_cast<int>(variables.size())) ++level;
        }
        return Verdict::No;
    }

private:
    void collectCone(int root) {
        cone_.clear();
        parents_.clear();
        answerNodes_.clear();
        std::vector<int> todo{root};
        std::set<int> seen{root};
        while (!todo.empty()) {
            const int node = todo.back();
            todo.pop_back();
            cone_.push_back(node);
            spent += 1 + static_cast<int64_t>(formulas_[node].operands.size());
            if (formulas_[node].kind == FormulaNode::Kind::Answer)
                answerNodes_[formulas_[node].question].push_back(node);
            for (int operand : formulas_[node].operands) {
                parents_[operand].push_back(node);
                if (seen.insert(operand).second) todo.push_back(operand);
            }
        }
        std::sort(cone_.begin(), cone_.end());
        root_ = root;
    }

    // Gives question q answer a (0: none) and works out again the nodes whose
    // operands changed, lowest first, so each sees its operands' new values.
    void setAnswer(int16_t q, int16_t a) {
        assignment_[q] = a;
        std::priority_queue<int, std::vector<int>, std::greater<int>> queue;
        for (int node : answerNodes_[q]) queue.push(node);
        int last = -1;
        while (!queue.empty()) {
            const int node = queue.top();
            queue.pop();
            if (node == last) continue;
            last = node;
            const Truth before = values_[node];
            values_[node] = valueOf(formulas_[node]);
            spent += 1 + static_cast<int64_t>(formulas_[node].operands.size());
            if (values_[node] == before) continue;
            const auto up = parents_.find(node);
            if (up != parents_.end())
                for (int parent : up->second) queue.push(parent);
        }
    }

    // Each question the cone reads, with the answers it names and one answer
    // for all the others (they cannot be told apart by this formula).
    void domainsOfCone(std::vector<int16_t>& variables, std::vector<std::vector<int16_t>>& domains) const {
        std::map<int16_t, std::set<int16_t>> named;
        for (int node : cone_)
            if (formulas_[node].kind == FormulaNode::Kind::Answer)
                named[formulas_[node].question].insert(formulas_[node].answer);
        for (const auto& [q, answers] : named) {
            std::vector<int16_t> domain(answers.begin(), answers.end());
            for (int16_t a = 1; a <= questions[q - 1].answerCount; ++a) {
                if (answers.count(a) == 0) {
                    domain.push_back(a);
                    break;
                }
            }
            variables.push_back(q);
            domains.push_back(domain);
        }
    }

    // Work is counted in operands read, so that wide nodes count as they cost.
    Truth evaluate() {
        for (int node : cone_) {
            values_[node] = valueOf(formulas_[node]);
            spent += 1 + static_cast<int64_t>(formulas_[node].operands.size());
        }
        return values_[root_];
    }

    Truth valueOf(const FormulaNode& node) const {
        switch (node.kind) {
            case FormulaNode::Kind::True:
                return Truth::True;
            case FormulaNode::Kind::False:
                return Truth::False;
            case FormulaNode::Kind::Answer: {
                const int16_t given = assignment_[node.question];
                if (given == 0) return Truth::Unknown;
                return given == node.answer ? Truth::True : Truth::False;
            }
            case FormulaNode::Kind::Not: {
                const Truth x = values_[node.operands[0]];
                return x == Truth::Unknown ? x : (x == Truth::True ? Truth::False : Truth::True);
            }
            case FormulaNode::Kind::And:
            case FormulaNode::Kind::Or:
                break;
        }
        const Truth deciding = node.kind == FormulaNode::Kind::And ? Truth::False : Truth::True;
        bool unknown = false;
        for (int operand : node.operands) {
            if (values_[operand] == deciding) return deciding;
            unknown = unknown || values_[operand] == Truth::Unknown;
        }
        if (unknown) return Truth::Unknown;
        return deciding == Truth::False ? Truth::True : Truth::False;
    }

    const Formulas& formulas_;
    std::vector<Truth> values_;
    std::vector<int> cone_;
    std::unordered_map<int, std::vector<int>> parents_;  // within the cone
    std::map<int16_t, std::vector<int>> answerNodes_;    // the cone's answer nodes of each question
    int root_ = 0;
    std::vector<int16_t> assignment_;  // the answer of each question (from 1), 0 for none yet
};

// The formula of every rule's condition; kUnusable where there is none.
struct ModelFormulas {
    Formulas formulas;
    std::vector<int> condition;

    ModelFormulas(const Rule* compiled, const std::vector<bool>& usable) : condition(ruleCount, kUnusable) {
        const std::vector<int> decisionFormula = decisionFormulas(formulas, compiled, usable);
        for (int r = 0; r < ruleCount; ++r)
            if (usable[r]) condition[r] = conditionFormula(formulas, compiled[r], decisionFormula);
    }
};

Verdict opposite(Verdict v) {
    return v == Verdict::Undecided ? v : (v == Verdict::Yes ? Verdict::No : Verdict::Yes);
}

}  // namespace

std::vector<RuleLogic> analyzeRuleLogic(const Rule* compiled, const std::vector<bool>& usable,
                                        const LogicBudget& budget) {
    std::vector<RuleLogic> logic(ruleCount);
    ModelFormulas model(compiled, usable);
    Formulas& formulas = model.formulas;
    const std::vector<int>& condition = model.condition;
    Satisfier satisfier(formulas);
    // Whether f can hold, within what is left of the budget.
    auto canHold = [&](int f, RuleLogic& about) {
        const int64_t left = budget.total - satisfier.spent;
        const Verdict verdict =
            left <= 0 ? Verdict::Undecided : satisfier.satisfiable(f, std::min(budget.perCheck, left));
        if (verdict == Verdict::Undecided) about.undecidedSomewhere = true;
        return verdict;
    };
    // Each check's own nodes go again after it, so that memory stays with
    // the model's formulas however many checks there are.
    const size_t kept = formulas.size();
    for (int r = 0; r < ruleCount; ++r) {
        if (condition[r] == kUnusable) continue;
        logic[r].neverHolds = opposite(canHold(condition[r], logic[r]));
        logic[r].alwaysHolds = opposite(canHold(formulas.negation(condition[r]), logic[r]));
        formulas.truncate(kept);
    }
    std::map<int16_t, std::vector<int>> rulesOfDecision;
    for (int r = 0; r < ruleCount; ++r)
        if (condition[r] != kUnusable) rulesOfDecision[compiled[r].thenDecision].push_back(r);
    for (const auto& [decision, group] : rulesOfDecision) {
        for (int i : group) {
            if (logic[i].neverHolds != Verdict::No) continue;
            for (int j : group) {
                if (i == j) continue;
                if (satisfier.spent >= budget.total) {
                    logic[i].undecidedSomewhere = true;
                    break;
                }
                const int counterexample = formulas.both(condition[i], formulas.negation(condition[j]));
                if (canHold(counterexample, logic[i]) == Verdict::No) logic[i].subsumedBy.push_back(j);
                formulas.truncate(kept);
            }
        }
    }
    return logic;
}

std::vector<RuleWitnesses> findRuleWitnesses(const Rule* compiled, const std::vector<bool>& usable,
                                             const LogicBudget& budget) {
    std::vector<RuleWitnesses> witnesses(ruleCount);
    ModelFormulas model(compiled, usable);
    Formulas& formulas = model.formulas;
    Satisfier satisfier(formulas);
    auto witness = [&](int f) -> std::optional<Answers> {
        const int64_t left = budget.total - satisfier.spent;
        Answers answers;
        if (left > 0 && satisfier.satisfiable(f, std::min(budget.perCheck, left), &answers) == Verdict::Yes)
            return answers;
        return std::nullopt;
    };
    for (int r = 0; r < ruleCount; ++r) {
        const int condition = model.condition[r];
        if (condition == kUnusable) continue;
        // The rule itself decides when the rules of its decision before it fail.
        int decides = condition;
        for (int earlier = 0; earlier < r; ++earlier)
            if (compiled[earlier].thenDecision == compiled[r].thenDecision &&
                model.condition[earlier] != kUnusable)
                decides = formulas.both(decides, formulas.negation(model.condition[earlier]));
        witnesses[r].holds = witness(decides);
        if (!witnesses[r].holds) witnesses[r].holds = witness(condition);
        witnesses[r].fails = witness(formulas.negation(condition));
    }
    return witnesses;
}

}  // namespace infero
