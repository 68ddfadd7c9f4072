#include "engine/estimatecache.h"

#include <algorithm>
#include <climits>

#include "engine/consultation.h"
#include "engine/estimate.h"
#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// A result that met the costing flag of an estimate running around it holds
// only while that estimate, and the ones around it, still run: while the
// costing frame at index is the same one (frames are numbered as they open).
struct FrameMark {
    int32_t index = -1;
    uint32_t serial = 0;
};

// What a kept result needs besides an unchanged state.
struct Conditions {
    int32_t stackNeeded = 0;
    FrameMark frame;
};

struct RangeEntry {
    uint32_t generation = 0;
    int16_t first = 0;
    int16_t cost = 0;
    Conditions conditions;
};

struct ValueEntry {
    int16_t value = 0;
    int16_t provedBy = 0;
    Conditions conditions;
};

// An operand of a rule whose estimates an answer lowers.
struct OperandNow {
    int16_t cost;
    int8_t value;  // what it evaluates to when it fell to 0 and that is known, else -1
    bool worked;   // its estimate is known: a literal, or a kept range
    bool fell;     // it needed a question and needs none now
    bool proves;   // a literal in it fell to 0 whose evaluation would prove a decision
    RangeEntry* entry;
};

// Node numbers: rule r is r (all the ranges of its code), the literal
// estimate of decision n is ruleCount + n - 1, the settling of decision n is
// ruleCount + decisionCount + n - 1.
struct Cache {
    bool active = false;
    int16_t shortCircuit = 0;
    int16_t depthOptimization = 0;
    int32_t ruleNodes = 0;
    int32_t decisionNodes = 0;

    std::vector<uint8_t> kept;         // the node holds results of the present state
    std::vector<uint8_t> passThrough;  // a result worked out from this node was kept, this node's was not
    std::vector<uint32_t> ruleGeneration;
    std::vector<int32_t> rangeStart;
    std::vector<RangeEntry> ranges;
    std::vector<ValueEntry> decisionCosts;
    std::vector<ValueEntry> settled;

    // Who reads whom, from the rules: the nodes to mark stale after a node.
    std::vector<int32_t> readerStart;
    std::vector<int32_t> readers;
    std::vector<int32_t> questionReaderStart;
    std::vector<int32_t> questionReaders;
    std::vector<int32_t> rulesOfStart;
    std::vector<int16_t> rulesOf;

    std::vector<uint64_t> open;
    // Decisions whose settling is not kept as -1 for every path: the only
    // ones a settling pass can find something for.
    std::vector<uint64_t> unsettled;
    // The most ruleStack entries any of the others needs to give its -1.
    int32_t settledStackNeed = 0;
    // By costing frame index: decisions known to settle to -1 while that frame runs.
    std::vector<std::vector<int16_t>> settledWithinFrame;
    std::vector<int32_t> costingFrame;
    std::vector<uint32_t> frameSerials;
    uint32_t nextFrameSerial = 0;
    std::vector<int32_t> pending;

    // Working out again what an answer lowers (see repriceAfterAnswer).
    std::vector<uint32_t> visitMark;  // == visitStamp: met in this walk
    std::vector<uint8_t> visitState;  // while met: 1 on the walk's path, 2 done, 3 one of its inputs changed
    uint32_t visitStamp = 0;
    std::vector<int32_t> order;
    std::vector<std::pair<int32_t, int32_t>> walk;
    std::vector<int16_t> operandStart;
    std::vector<OperandNow> operands;
    std::vector<int8_t> valueStack;

    // Advanced by every change of the state and every result made stale.
    uint64_t epoch = 0;
    int32_t frameDepth = 0;
    // When each costing frame was last met, by frame index, as a tree of maxima.
    std::vector<uint64_t> frameReads;
    int32_t frameLeaves = 1;
    uint64_t readStamp = 0;
    int32_t stackPeak = -1;
};

Cache cache;

int32_t decisionCostNode(int16_t n) {
    return cache.ruleNodes + n - 1;
}

int32_t settledNode(int16_t n) {
    return cache.ruleNodes + cache.decisionNodes + n - 1;
}

// Compressed lists: start[i] .. start[i + 1] in items.
template <typename Item>
void buildLists(const std::vector<std::vector<Item>>& lists, std::vector<int32_t>& start,
                std::vector<Item>& items) {
    start.assign(lists.size() + 1, 0);
    items.clear();
    for (size_t i = 0; i < lists.size(); ++i) {
        items.insert(items.end(), lists[i].begin(), lists[i].end());
        start[i + 1] = static_cast<int32_t>(items.size());
    }
}

// Each rule reads the decisions and questions of its literal table once.
void buildReaders() {
    const int32_t nodes = cache.ruleNodes + 2 * cache.decisionNodes;
    std::vector<std::vector<int32_t>> readersOf(static_cast<size_t>(nodes));
    std::vector<std::vector<int32_t>> questionReadersOf(static_cast<size_t>(questionCount));
    std::vector<std::vector<int16_t>> rulesOfDecision(static_cast<size_t>(decisionCount));
    std::vector<int32_t> lastDecisionReader(static_cast<size_t>(decisionCount), -1);
    std::vector<int32_t> lastQuestionReader(static_cast<size_t>(questionCount), -1);
    for (int32_t r = 0; r < ruleCount; ++r) {
        const Rule& rule = rules[r];
        for (int k = 0; k < rule.literalCount; ++k) {
            const int16_t n = rule.litDecision[k];
            const int16_t q = rule.litQuestion[k];
            if (n >= 1 && n <= decisionCount && lastDecisionReader[n - 1] != r) {
                lastDecisionReader[n - 1] = r;
                readersOf[decisionCostNode(n)].push_back(r);
            }
            if (n == 0 && q >= 1 && q <= questionCount && lastQuestionReader[q - 1] != r) {
                lastQuestionReader[q - 1] = r;
                questionReadersOf[q - 1].push_back(r);
            }
        }
        const int16_t then = rule.thenDecision;
        if (then < 1 || then > decisionCount) continue;
        readersOf[r].push_back(decisionCostNode(then));
        readersOf[r].push_back(settledNode(then));
        rulesOfDecision[then - 1].push_back(static_cast<int16_t>(r));
    }
    for (int n = 1; n <= decisionCount; ++n)
        readersOf[settledNode(static_cast<int16_t>(n))].push_back(decisionCostNode(static_cast<int16_t>(n)));
    buildLists(readersOf, cache.readerStart, cache.readers);
    buildLists(questionReadersOf, cache.questionReaderStart, cache.questionReaders);
    buildLists(rulesOfDecision, cache.rulesOfStart, cache.rulesOf);
}

// Whether decision n can be settled by a pass.
void noteOpen(int16_t n) {
    const Decision& decision = decisions[n - 1];
    uint64_t& word = cache.open[(n - 1) / 64];
    const uint64_t bit = uint64_t{1} << ((n - 1) % 64);
    word = decision.value == -1 && decision.proving == 0 ? word | bit : word & ~bit;
}

void buildEntries() {
    const int32_t nodes = cache.ruleNodes + 2 * cache.decisionNodes;
    cache.kept.assign(static_cast<size_t>(nodes), 0);
    cache.passThrough.assign(static_cast<size_t>(nodes), 0);
    cache.ruleGeneration.assign(static_cast<size_t>(cache.ruleNodes), 1);
    cache.rangeStart.assign(static_cast<size_t>(cache.ruleNodes) + 1, 0);
    for (int32_t r = 0; r < ruleCount; ++r)
        cache.rangeStart[r + 1] = cache.rangeStart[r] + std::max<int32_t>(rules[r].codeLength, 0);
    cache.ranges.assign(static_cast<size_t>(cache.rangeStart[cache.ruleNodes]), RangeEntry{});
    cache.decisionCosts.assign(static_cast<size_t>(cache.decisionNodes), ValueEntry{});
    cache.settled.assign(static_cast<size_t>(cache.decisionNodes), ValueEntry{});
    cache.costingFrame.assign(static_cast<size_t>(cache.decisionNodes), 0);
    cache.frameSerials.clear();
    cache.frameLeaves = 1;
    while (cache.frameLeaves < cache.decisionNodes + 1) cache.frameLeaves *= 2;
    cache.frameReads.assign(2 * static_cast<size_t>(cache.frameLeaves), 0);
    cache.visitMark.assign(static_cast<size_t>(nodes), 0);
    cache.visitState.assign(static_cast<size_t>(nodes), 0);
    cache.visitStamp = 0;
    cache.open.assign(static_cast<size_t>(cache.decisionNodes / 64 + 1), 0);
    cache.unsettled.assign(cache.open.size(), ~uint64_t{0});
    for (int n = 1; n <= decisionCount; ++n) noteOpen(static_cast<int16_t>(n));
}

void markUnsettled(int32_t index, bool unsettled) {
    uint64_t& word = cache.unsettled[static_cast<size_t>(index / 64)];
    const uint64_t bit = uint64_t{1} << (index % 64);
    word = unsettled ? word | bit : word & ~bit;
}

bool holdsSomething(int32_t node) {
    return cache.kept[node] != 0 || cache.passThrough[node] != 0;
}

// A node made stale makes stale every node that reads it, unless that one
// holds nothing already: then nothing that reads it holds anything either.
void markStale(int32_t node) {
    std::vector<int32_t>& pending = cache.pending;
    pending.assign(1, node);
    while (!pending.empty()) {
        const int32_t x = pending.back();
        pending.pop_back();
        if (cache.kept[x] == 0 && cache.passThrough[x] == 0) continue;
        cache.kept[x] = 0;
        cache.passThrough[x] = 0;
        ++cache.epoch;
        if (x < cache.ruleNodes) ++cache.ruleGeneration[x];
        if (x >= cache.ruleNodes + cache.decisionNodes)
            markUnsettled(x - cache.ruleNodes - cache.decisionNodes, true);
        for (int32_t i = cache.readerStart[x]; i < cache.readerStart[x + 1]; ++i)
            pending.push_back(cache.readers[i]);
    }
}

// Drops what node holds but not what reads it, which is dealt with apart;
// a later markStale still goes through it to its readers.
void dropValue(int32_t node) {
    if (!holdsSomething(node)) return;
    cache.kept[node] = 0;
    cache.passThrough[node] = 1;
    ++cache.epoch;
    if (node >= cache.ruleNodes + cache.decisionNodes)
        markUnsettled(node - cache.ruleNodes - cache.decisionNodes, true);
}

void forgetEverything() {
    std::fill(cache.kept.begin(), cache.kept.end(), 0);
    std::fill(cache.passThrough.begin(), cache.passThrough.end(), 0);
    for (uint32_t& generation : cache.ruleGeneration) ++generation;
    std::fill(cache.unsettled.begin(), cache.unsettled.end(), ~uint64_t{0});
    ++cache.epoch;
}

// The options are read by every estimate; the desktop program can change
// them while a question waits.
bool usable() {
    if (!cache.active) return false;
    if (shortCircuit != cache.shortCircuit || depthOptimization != cache.depthOptimization) {
        forgetEverything();
        cache.shortCircuit = shortCircuit;
        cache.depthOptimization = depthOptimization;
    }
    return true;
}

// The costing frame at index was met: the work running now depends on it.
void noteFrameRead(int32_t index) {
    const uint64_t stamp = ++cache.readStamp;
    for (size_t node = static_cast<size_t>(cache.frameLeaves + index); node >= 1; node /= 2)
        cache.frameReads[node] = stamp;
}

// A kept result that pushed rules is only used where the same pushes still
// fit, and one that met an outer costing flag only inside the same estimates.
// Using it passes both on to the work around it, as working it out would.
bool holds(const Conditions& conditions) {
    const FrameMark& frame = conditions.frame;
    if (frame.index >= cache.frameDepth) return false;
    if (frame.index >= 0 && cache.frameSerials[static_cast<size_t>(frame.index)] != frame.serial)
        return false;
    const int32_t needed = conditions.stackNeeded;
    if (needed != 0 && ruleStackTop + needed >= 2 * ruleCount) return false;
    if (needed != 0) cache.stackPeak = std::max<int32_t>(cache.stackPeak, ruleStackTop + needed);
    if (frame.index >= 0) noteFrameRead(frame.index);
    return true;
}

// The highest costing frame below frameDepth met since the stamp; -1 for none.
int32_t lastFrameMetIn(size_t node, int32_t from, int32_t to, int32_t frameDepth, uint64_t since) {
    if (from >= frameDepth || cache.frameReads[node] <= since) return -1;
    if (to - from == 1) return from;
    const int32_t middle = (from + to) / 2;
    const int32_t right = lastFrameMetIn(2 * node + 1, middle, to, frameDepth, since);
    if (right >= 0) return right;
    return lastFrameMetIn(2 * node, from, middle, frameDepth, since);
}

int32_t lastFrameMetSince(int32_t frameDepth, uint64_t since) {
    if (cache.readStamp == since) return -1;
    return lastFrameMetIn(1, 0, cache.frameLeaves, frameDepth, since);
}

CacheWork beginWork() {
    const CacheWork work{cache.epoch, cache.frameDepth, cache.readStamp, cache.stackPeak, ruleStackTop};
    cache.stackPeak = ruleStackTop;
    return work;
}

// Hands the path's tracking back to the enclosing work; true when the result can be kept.
bool endWork(const CacheWork& work, Conditions& conditions) {
    const bool keep = cache.epoch == work.epoch;
    conditions.stackNeeded = cache.stackPeak - work.stackTop;
    conditions.frame = FrameMark{};
    const int32_t frame = lastFrameMetSince(work.frameDepth, work.readStamp);
    if (frame >= 0) {
        conditions.frame.index = frame;
        conditions.frame.serial = cache.frameSerials[static_cast<size_t>(frame)];
    }
    cache.stackPeak = std::max(cache.stackPeak, work.outerPeak);
    return keep;
}

bool findValue(int32_t node, const ValueEntry& entry, int16_t& value) {
    if (!usable() || cache.kept[node] == 0 || !holds(entry.conditions)) return false;
    value = entry.value;
    return true;
}

void endValue(const CacheWork& work, int32_t node, ValueEntry& entry, int16_t value, int16_t provedBy) {
    if (!cache.active) return;
    Conditions conditions;
    if (!endWork(work, conditions)) {
        cache.passThrough[node] = 1;
        return;
    }
    entry = {value, provedBy, conditions};
    cache.kept[node] = 1;
}

// Literals that cost less: estimates that fall.
//
// An answer makes each literal of its question cost 0 instead of 1; a
// decision being proved costs 1, and one with a value 0. A kept estimate that
// counted such a literal would, worked out again, take the same path through
// the same kept results and give a smaller sum, as long as no part of it that
// needed a question now needs none: with Short Circuit on such a part is
// evaluated and may decide its node, and a rule that needs no question is
// evaluated by the settling of its decision. So the kept results that read
// the literal, and those that read them, are worked out again here from the
// literals as they cost now, readers after what they read, and so is the
// settling of a decision whose rule now needs no question, where evaluating
// it reads only answers and values already known. Where a part falls to 0 in
// a way that can change the path, where a result met the costing flag of an
// estimate still running, cannot be worked out from what is kept, or lies on
// a circle of kept results, it is made stale as before.

// The literals whose cost fell: those of a question, or of a decision.
struct FallenLiteral {
    int16_t question = 0;
    int16_t decision = 0;

    bool is(const Rule& rule, int k) const {
        if (decision != 0) return rule.litDecision[k] == decision;
        return rule.litDecision[k] == 0 && rule.litQuestion[k] == question;
    }
    // What the literal evaluates to once it costs 0; -1 when not known.
    int8_t value(const Rule& rule, int k) const {
        if (decision != 0) {
            const int16_t v = decisions[decision - 1].value;
            return v == 0 || v == 1 ? static_cast<int8_t>(v) : int8_t{-1};
        }
        return questions[question - 1].answer == rule.litAnswer[k] ? 1 : 0;
    }
};

bool isSettledNode(int32_t node) {
    return node >= cache.ruleNodes + cache.decisionNodes;
}

// Orders the results that can read the given rules, readers after what they
// read; false when they hold a circle.
bool orderReaders(const int32_t* roots, const int32_t* rootsEnd) {
    cache.order.clear();
    const uint32_t stamp = ++cache.visitStamp;
    for (const int32_t* r = roots; r != rootsEnd; ++r) {
        const int32_t root = *r;
        if (cache.visitMark[root] == stamp || !holdsSomething(root)) continue;
        cache.walk.assign(1, {root, cache.readerStart[root]});
        cache.visitMark[root] = stamp;
        cache.visitState[root] = 1;
        while (!cache.walk.empty()) {
            auto& [node, next] = cache.walk.back();
            if (next == cache.readerStart[node + 1]) {
                cache.visitState[node] = 2;
                cache.order.push_back(node);
                cache.walk.pop_back();
                continue;
            }
            const int32_t reader = cache.readers[next++];
            if (!holdsSomething(reader)) continue;
            if (cache.visitMark[reader] == stamp) {
                if (cache.visitState[reader] == 1) return false;
                continue;
            }
            cache.visitMark[reader] = stamp;
            cache.visitState[reader] = 1;
            cache.walk.push_back({reader, cache.readerStart[reader]});
        }
    }
    std::reverse(cache.order.begin(), cache.order.end());
    return true;
}

// A result that met the costing flag of an estimate that has ended is never
// used again, and neither is anything that read it.
bool isDead(const Conditions& conditions) {
    const FrameMark& frame = conditions.frame;
    return frame.index >= 0 && (frame.index >= cache.frameDepth ||
                                cache.frameSerials[static_cast<size_t>(frame.index)] != frame.serial);
}

// What literal k of rule costs now; false when that is not known from what is kept.
bool literalCostNow(const Rule& rule, int k, int16_t& cost) {
    if (k < 0 || k >= rule.literalCount) return false;
    const int16_t n = rule.litDecision[k];
    if (n == 0) {
        const int16_t q = rule.litQuestion[k];
        if (q < 1 || q > questionCount) return false;
        cost = questions[q - 1].answer == -1 ? 1 : 0;
        return true;
    }
    if (n < 1 || n > decisionCount) return false;
    const Decision& decision = decisions[n - 1];
    if (decision.proving == 1 || decision.costing == 1) {
        cost = 1;
        return true;
    }
    if (decision.value != -1) {
        cost = 0;
        return true;
    }
    const ValueEntry& entry = cache.decisionCosts[n - 1];
    if (cache.kept[decisionCostNode(n)] == 0 || entry.conditions.frame.index >= 0) return false;
    cost = entry.value;
    return true;
}

RangeEntry* keptRange(int16_t r, int16_t first, int16_t last) {
    if (cache.kept[r] == 0) return nullptr;
    RangeEntry& entry = cache.ranges[static_cast<size_t>(cache.rangeStart[r] + last)];
    if (entry.generation != cache.ruleGeneration[r] || entry.first != first) return nullptr;
    return &entry;
}

// Where the operand that ends at each token starts; false for code that is no expression.
bool findOperandStarts(const Rule& rule) {
    const int16_t length = rule.codeLength;
    cache.operandStart.resize(static_cast<size_t>(length));
    int16_t* start = cache.operandStart.data();
    for (int16_t i = 0; i < length; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            start[i] = i;
        } else if (token == TOKEN_NOT) {
            if (i < 1) return false;
            start[i] = start[i - 1];
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            if (i < 2 || start[i - 1] < 1) return false;
            start[i] = start[start[i - 1] - 1];
        } else {
            return false;
        }
    }
    return true;
}

// With Short Circuit on, an operand that needed a question and needs none
// now is evaluated by the estimate: known here only for a literal of the
// answered question, or its negation. One that needed none before was
// evaluated then, and did not decide its node.
bool keepsPath(const OperandNow& operand, int16_t op) {
    if (shortCircuit != 1 || !operand.fell) return true;
    if (operand.value < 0) return false;
    return !((op == TOKEN_OR && operand.value == 1) || (op == TOKEN_AND && operand.value == 0));
}

bool answersExist(const Rule& rule, int16_t q) {
    if (q == 0) return true;
    for (int k = 0; k < rule.literalCount; ++k) {
        if (rule.litDecision[k] != 0 || rule.litQuestion[k] != q) continue;
        const int16_t a = rule.litAnswer[k];
        if (a < 1 || a > questions[q - 1].answerCount) return false;
    }
    return true;
}

// How working a result out again went.
enum class Repriced { Failed, Unchanged, Changed, NeedsNoQuestion };

// Works the kept estimates of rule r out again from its literals as they
// cost now, and keeps them; Failed when that cannot be done without changing
// the path (nothing is then changed). NeedsNoQuestion: the whole rule fell to
// 0, so its decision may settle now.
Repriced repriceRule(int16_t r, const FallenLiteral& fallen) {
    const Rule& rule = rules[r];
    const int16_t length = rule.codeLength;
    // A literal of an answer the question does not have is an error once evaluated.
    if (length < 1 || !answersExist(rule, fallen.question)) return Repriced::Failed;
    if (length == 1) {
        // One literal, for which nothing is kept: the whole rule.
        const int k = rule.code[0] - TOKEN_LITERAL;
        int16_t cost = 0;
        if (!literalCostNow(rule, k, cost)) return Repriced::Failed;
        return cost == 0 ? Repriced::NeedsNoQuestion : Repriced::Changed;
    }
    if (cache.kept[r] == 0 || !findOperandStarts(rule)) return Repriced::Failed;
    cache.operands.resize(static_cast<size_t>(length));
    OperandNow* operands = cache.operands.data();
    const int16_t* start = cache.operandStart.data();
    bool lowered = false;
    for (int16_t i = 0; i < length; ++i) {
        const int16_t token = rule.code[i];
        OperandNow& now = operands[i];
        now = {0, -1, false, false, false, nullptr};
        if (token >= TOKEN_LITERAL) {
            const int k = token - TOKEN_LITERAL;
            // Not known: only a kept range that holds it needs it.
            if (!literalCostNow(rule, k, now.cost)) continue;
            if (fallen.is(rule, k)) {
                now.fell = now.cost == 0;
                if (now.fell) now.value = fallen.value(rule, k);
                lowered = true;
            } else if (now.cost == 0 && rule.litDecision[k] != 0 &&
                       decisions[rule.litDecision[k] - 1].value == -1) {
                // A decision that settles now: evaluating its literal proves it.
                now.fell = true;
                now.proves = true;
            }
            now.worked = true;
            continue;
        }
        const bool binary = token != TOKEN_NOT;
        now.proves = operands[i - 1].proves || (binary && operands[start[i - 1] - 1].proves);
        RangeEntry* entry = keptRange(r, start[i], i);
        if (entry == nullptr || isDead(entry->conditions)) continue;
        if (entry->conditions.frame.index >= 0) return Repriced::Failed;
        now.entry = entry;
        now.worked = true;
        // Needed no question before, or decided without asking: still so,
        // though with Short Circuit on what fell in it is evaluated first.
        if (entry->cost == 0) {
            if (shortCircuit == 1 && now.proves) return Repriced::Failed;
            continue;
        }
        const OperandNow& last = operands[i - 1];
        if (token == TOKEN_NOT) {
            if (!last.worked) return Repriced::Failed;
            now.cost = last.cost;
            if (last.value >= 0) now.value = static_cast<int8_t>(1 - last.value);
        } else {
            const OperandNow& left = operands[start[i - 1] - 1];
            if (!left.worked || !last.worked || !keepsPath(left, token) || !keepsPath(last, token))
                return Repriced::Failed;
            now.cost = addCosts(left.cost, last.cost);
        }
        if (now.cost == 0) {
            // With Short Circuit on a part that needs no question is evaluated
            // by the estimate of its node.
            if (i < length - 1 && shortCircuit == 1 && now.value < 0) return Repriced::Failed;
            now.fell = true;
        }
        if (now.cost != entry->cost) lowered = true;
    }
    for (int16_t i = 0; i < length; ++i)
        if (operands[i].entry != nullptr) operands[i].entry->cost = operands[i].cost;
    if (operands[length - 1].fell) return Repriced::NeedsNoQuestion;
    return lowered ? Repriced::Changed : Repriced::Unchanged;
}

// What the whole of rule r costs now, from what is kept. What reads it from
// now on goes stale with it, as when its estimate is worked out.
bool wholeRuleCostNow(int16_t r, int16_t& cost) {
    const Rule& rule = rules[r];
    if (rule.codeLength == 1) {
        cache.passThrough[r] = 1;
        return literalCostNow(rule, rule.code[0] - TOKEN_LITERAL, cost);
    }
    if (rule.codeLength < 1) return false;
    const RangeEntry* entry = keptRange(r, 0, static_cast<int16_t>(rule.codeLength - 1));
    if (entry == nullptr || entry->conditions.frame.index >= 0) return false;
    cost = entry->cost;
    return true;
}

// What rule r, which needs no question, evaluates to, when that reads only
// answers and values already known; -1 when evaluating it would ask, prove
// or fail.
int8_t valueOfRuleNow(int16_t r) {
    const Rule& rule = rules[r];
    std::vector<int8_t>& stack = cache.valueStack;
    stack.clear();
    for (int16_t i = 0; i < rule.codeLength; ++i) {
        const int16_t token = rule.code[i];
        if (token >= TOKEN_LITERAL) {
            const int k = token - TOKEN_LITERAL;
            if (k >= rule.literalCount) return -1;
            const int16_t n = rule.litDecision[k];
            int16_t value = -1;
            if (n != 0) {
                if (n < 1 || n > decisionCount) return -1;
                value = decisions[n - 1].value;
            } else {
                const int16_t q = rule.litQuestion[k];
                const int16_t a = rule.litAnswer[k];
                if (q < 1 || q > questionCount || a < 1 || a > questions[q - 1].answerCount) return -1;
                const int16_t answer = questions[q - 1].answer;
                value = answer == -1 ? int16_t{-1} : static_cast<int16_t>(answer == a ? 1 : 0);
            }
            if (value != 0 && value != 1) return -1;
            stack.push_back(static_cast<int8_t>(value));
        } else if (token == TOKEN_NOT) {
            if (stack.empty()) return -1;
            stack.back() = static_cast<int8_t>(1 - stack.back());
        } else if (token == TOKEN_AND || token == TOKEN_OR) {
            if (stack.size() < 2) return -1;
            const int8_t right = stack.back();
            stack.pop_back();
            stack.back() = token == TOKEN_AND ? static_cast<int8_t>(stack.back() & right)
                                              : static_cast<int8_t>(stack.back() | right);
        } else {
            return -1;  // evaluation would report the token
        }
    }
    return stack.size() == 1 ? stack.back() : int8_t{-1};
}

// Decision n's kept settling, worked out again now that a rule of it needs
// no question: the rules that need none are evaluated in rule order, as
// canProveNow does, from answers and values already known.
Repriced resettle(int16_t n) {
    const Decision& decision = decisions[n - 1];
    ValueEntry& entry = cache.settled[n - 1];
    if (isDead(entry.conditions)) return Repriced::Unchanged;
    if (depthOptimization != 1 || decision.value != -1 || decision.proving == 1 || decision.costing == 1 ||
        entry.conditions.frame.index >= 0)
        return Repriced::Failed;
    int16_t value = 0;
    int16_t provedBy = 0;
    bool evaluated = false;
    bool needsQuestion = false;
    for (const int16_t r : RulesOf(n)) {
        int16_t cost = 0;
        if (!wholeRuleCostNow(r, cost)) return Repriced::Failed;
        if (cost != 0) {
            needsQuestion = true;
            continue;
        }
        const int8_t holds = valueOfRuleNow(r);
        if (holds < 0) return Repriced::Failed;
        evaluated = true;
        if (holds == 1) {
            value = 1;
            provedBy = r;
            break;
        }
    }
    if (value != 1) value = needsQuestion ? int16_t{-1} : int16_t{0};
    // An evaluation pushes its rule on ruleStack.
    if (evaluated) entry.conditions.stackNeeded = std::max<int32_t>(entry.conditions.stackNeeded, 1);
    if (value == -1) cache.settledStackNeed = std::max(cache.settledStackNeed, entry.conditions.stackNeeded);
    markUnsettled(n - 1, value != -1);
    const bool same = value == entry.value && (value != 1 || provedBy == entry.provedBy);
    entry.value = value;
    entry.provedBy = value == 1 ? provedBy : entry.provedBy;
    return same ? Repriced::Unchanged : Repriced::Changed;
}

// The literal estimate of decision n from its settling and its rules as they
// are now: 0 once it settles, else what the first rule that needs a question
// needs.
Repriced repriceDecisionCost(int16_t n) {
    ValueEntry& entry = cache.decisionCosts[n - 1];
    if (isDead(entry.conditions)) return Repriced::Unchanged;
    if (entry.conditions.frame.index >= 0) return Repriced::Failed;
    int16_t value = -1;
    // A decision with its value costs 0 whatever its rules need.
    if (decisions[n - 1].value != -1) return Repriced::Unchanged;
    if (depthOptimization == 1) {
        const ValueEntry& settled = cache.settled[n - 1];
        if (cache.kept[settledNode(n)] == 0 || settled.conditions.frame.index >= 0) return Repriced::Failed;
        if (settled.value != -1) value = 0;
    } else if (entry.value == 0) {
        return Repriced::Unchanged;  // needs no question: still so
    }
    if (value == -1) {
        for (const int16_t r : RulesOf(n)) {
            int16_t cost = 0;
            if (!wholeRuleCostNow(r, cost)) return Repriced::Failed;
            if (cost == 0) continue;
            value = depthOptimization == 1 ? cost : int16_t{1};
            break;
        }
        if (value == -1) return Repriced::Failed;
    }
    const bool same = value == entry.value;
    entry.value = value;
    return same ? Repriced::Unchanged : Repriced::Changed;
}

Repriced repriceNode(int32_t node, const FallenLiteral& fallen) {
    if (node < cache.ruleNodes) return repriceRule(static_cast<int16_t>(node), fallen);
    if (isSettledNode(node))
        return resettle(static_cast<int16_t>(node - cache.ruleNodes - cache.decisionNodes + 1));
    return repriceDecisionCost(static_cast<int16_t>(node - cache.ruleNodes + 1));
}

// The rules from roots on read literals that cost less now.
void repriceReaders(const int32_t* roots, const int32_t* rootsEnd, const FallenLiteral& fallen) {
    if (!orderReaders(roots, rootsEnd)) {
        for (const int32_t* r = roots; r != rootsEnd; ++r) markStale(*r);
        return;
    }
    const uint32_t stamp = cache.visitStamp;
    for (const int32_t* r = roots; r != rootsEnd; ++r) cache.visitState[*r] = 3;
    for (const int32_t node : cache.order) {
        if (cache.visitState[node] != 3 || !holdsSomething(node)) continue;
        if (cache.kept[node] == 0) {
            // A decision's estimate or settling not kept has no reader that
            // holds what it gave (a decision that changes drops them, its
            // readers told apart); a rule's single literal is worked out below.
            if (node >= cache.ruleNodes) continue;
            if (rules[node].codeLength != 1) {
                markStale(node);
                continue;
            }
        }
        const Repriced outcome = repriceNode(node, fallen);
        if (outcome == Repriced::Failed) {
            markStale(node);
            continue;
        }
        if (outcome == Repriced::Unchanged) continue;
        // A rule's settling reads only whether it needs a question.
        for (int32_t i = cache.readerStart[node]; i < cache.readerStart[node + 1]; ++i) {
            const int32_t reader = cache.readers[i];
            if (isSettledNode(reader) && outcome != Repriced::NeedsNoQuestion) continue;
            if (cache.visitMark[reader] == stamp) cache.visitState[reader] = 3;
        }
    }
}

}  // namespace

void startEstimateCache() {
    cache.active = true;
    cache.shortCircuit = shortCircuit;
    cache.depthOptimization = depthOptimization;
    cache.ruleNodes = ruleCount;
    cache.decisionNodes = decisionCount;
    cache.epoch = 0;
    cache.frameDepth = 0;
    cache.readStamp = 0;
    cache.stackPeak = -1;
    buildReaders();
    buildEntries();
}

void stopEstimateCache() {
    cache = Cache{};
}

void noteQuestionChanged(int16_t q) {
    if (!cache.active) return;
    ++cache.epoch;
    for (int32_t i = cache.questionReaderStart[q - 1]; i < cache.questionReaderStart[q]; ++i)
        markStale(cache.questionReaders[i]);
}

void noteQuestionAnswered(int16_t q) {
    if (!usable()) return;
    ++cache.epoch;
    FallenLiteral fallen;
    fallen.question = q;
    const int32_t* readers = cache.questionReaders.data();
    repriceReaders(readers + cache.questionReaderStart[q - 1], readers + cache.questionReaderStart[q],
                   fallen);
}

void noteDecisionChanged(int16_t n, int16_t oldValue, int16_t oldProving) {
    if (!usable()) return;
    ++cache.epoch;
    noteOpen(n);
    const Decision& decision = decisions[n - 1];
    dropValue(settledNode(n));
    dropValue(decisionCostNode(n));
    const int32_t node = decisionCostNode(n);
    const int32_t* readers = cache.readers.data() + cache.readerStart[node];
    const int32_t* readersEnd = cache.readers.data() + cache.readerStart[node + 1];
    // What the literal costs once no estimate of n runs. While one does, a
    // kept reader worked out from n being proved holds only inside it, so
    // what reads n goes stale as before.
    int16_t before = -1;
    if (oldProving == 1) {
        before = 1;
    } else if (oldValue != -1) {
        before = 0;
    } else if (cache.kept[node] != 0 && cache.decisionCosts[n - 1].conditions.frame.index < 0) {
        before = cache.decisionCosts[n - 1].value;
    }
    const int16_t after = decision.proving == 1  ? int16_t{1}
                          : decision.value != -1 ? int16_t{0}
                                                 : int16_t{-1};
    if (decision.costing != 1 && before >= 0 && after >= 0 && after == before) return;
    if (decision.costing == 1 || before < 0 || after < 0 || after > before) {
        for (const int32_t* r = readers; r != readersEnd; ++r) markStale(*r);
        return;
    }
    FallenLiteral fallen;
    fallen.decision = n;
    repriceReaders(readers, readersEnd, fallen);
}

uint64_t stateMark() {
    return cache.epoch;
}

bool stateUnchangedSince(uint64_t mark) {
    return cache.active && cache.epoch == mark;
}

void noteRuleStackTop(int16_t top) {
    cache.stackPeak = std::max<int32_t>(cache.stackPeak, top);
}

RulesOf::RulesOf(int16_t n) {
    if (cache.active) {
        first_ = cache.rulesOf.data() + cache.rulesOfStart[n - 1];
        last_ = cache.rulesOf.data() + cache.rulesOfStart[n];
        return;
    }
    for (int r = 0; r < ruleCount; ++r)
        if (rules[r].thenDecision == n) scanned_.push_back(static_cast<int16_t>(r));
    first_ = scanned_.data();
    last_ = scanned_.data() + scanned_.size();
}

int16_t nextDecisionToSettle(int32_t n) {
    if (!usable()) {
        for (int d = n; d <= decisionCount; ++d)
            if (decisions[d - 1].value == -1 && decisions[d - 1].proving == 0) return static_cast<int16_t>(d);
        return 0;
    }
    if (n > decisionCount) return 0;
    size_t index = static_cast<size_t>(n - 1) / 64;
    const uint64_t known = ruleStackTop + cache.settledStackNeed < 2 * ruleCount ? 0 : ~uint64_t{0};
    uint64_t word = cache.open[index] & (cache.unsettled[index] | known) & (~uint64_t{0} << ((n - 1) % 64));
    while (word == 0) {
        if (++index >= cache.open.size()) return 0;
        word = cache.open[index] & (cache.unsettled[index] | known);
    }
    return static_cast<int16_t>(index * 64 + static_cast<size_t>(__builtin_ctzll(word)) + 1);
}

bool findRangeCost(int16_t rule, int16_t first, int16_t last, int16_t& cost) {
    if (!usable() || cache.kept[rule] == 0) return false;
    const RangeEntry& entry = cache.ranges[static_cast<size_t>(cache.rangeStart[rule] + last)];
    if (entry.generation != cache.ruleGeneration[rule] || entry.first != first) return false;
    if (!holds(entry.conditions)) return false;
    cost = entry.cost;
    return true;
}

CacheWork beginRangeCost() {
    return beginWork();
}

void endRangeCost(const CacheWork& work, int16_t rule, int16_t first, int16_t last, int16_t cost) {
    if (!cache.active) return;
    Conditions conditions;
    if (!endWork(work, conditions)) {
        cache.passThrough[rule] = 1;
        return;
    }
    cache.ranges[static_cast<size_t>(cache.rangeStart[rule] + last)] = {cache.ruleGeneration[rule], first,
                                                                        cost, conditions};
    cache.kept[rule] = 1;
}

void endRangeCosts(const CacheWork& work, int16_t rule, const RangeCost* costs, size_t count) {
    if (!cache.active) return;
    Conditions conditions;
    if (!endWork(work, conditions)) {
        cache.passThrough[rule] = 1;
        return;
    }
    const uint32_t generation = cache.ruleGeneration[rule];
    RangeEntry* entries = cache.ranges.data() + cache.rangeStart[rule];
    for (size_t i = 0; i < count; ++i)
        entries[costs[i].last] = {generation, costs[i].first, costs[i].cost, conditions};
    cache.kept[rule] = 1;
}

void noteLiteralCost(int16_t rule) {
    if (cache.active) cache.passThrough[rule] = 1;
}

bool findDecisionCost(int16_t n, int16_t& cost) {
    return cache.active && findValue(decisionCostNode(n), cache.decisionCosts[n - 1], cost);
}

// While n's estimate runs its literal counts 1, so whatever was kept from
// reading it no longer holds.
CacheWork beginDecisionCost(int16_t n) {
    decisions[n - 1].costing = 1;
    if (!cache.active) return beginWork();
    markStale(decisionCostNode(n));
    const CacheWork work = beginWork();
    cache.costingFrame[n - 1] = cache.frameDepth++;
    cache.frameSerials.resize(static_cast<size_t>(cache.frameDepth));
    if (cache.settledWithinFrame.size() < cache.frameSerials.size()) cache.settledWithinFrame.emplace_back();
    cache.frameSerials.back() = ++cache.nextFrameSerial;
    return work;
}

void endDecisionCost(const CacheWork& work, int16_t n, int16_t cost) {
    decisions[n - 1].costing = 0;
    if (!cache.active) return;
    --cache.frameDepth;
    std::vector<int16_t>& known = cache.settledWithinFrame[static_cast<size_t>(cache.frameDepth)];
    for (const int16_t d : known) markUnsettled(d - 1, true);
    known.clear();
    endValue(work, decisionCostNode(n), cache.decisionCosts[n - 1], cost, 0);
}

void abandonDecisionCost(const CacheWork& work, int16_t n) {
    decisions[n - 1].costing = 0;
    if (!cache.active) return;
    --cache.frameDepth;
    std::vector<int16_t>& known = cache.settledWithinFrame[static_cast<size_t>(cache.frameDepth)];
    for (const int16_t d : known) markUnsettled(d - 1, true);
    known.clear();
    abandonWork(work);
}

void noteCostingRead(int16_t n) {
    if (cache.active) noteFrameRead(cache.costingFrame[n - 1]);
}

bool findSettled(int16_t n, int16_t& value) {
    if (!cache.active) return false;
    const ValueEntry& entry = cache.settled[n - 1];
    if (!findValue(settledNode(n), entry, value)) return false;
    if (value == 1) decisions[n - 1].provedBy = entry.provedBy;
    return true;
}

CacheWork beginSettled() {
    return beginWork();
}

void endSettled(const CacheWork& work, int16_t n, int16_t value) {
    if (!cache.active) return;
    endValue(work, settledNode(n), cache.settled[n - 1], value, decisions[n - 1].provedBy);
    const Conditions& kept = cache.settled[n - 1].conditions;
    const bool known = cache.kept[settledNode(n)] == 1 && value == -1;
    markUnsettled(n - 1, !known);
    if (!known) return;
    cache.settledStackNeed = std::max(cache.settledStackNeed, kept.stackNeeded);
    if (kept.frame.index >= 0) cache.settledWithinFrame[static_cast<size_t>(kept.frame.index)].push_back(n);
}

void abandonWork(const CacheWork& work) {
    if (!cache.active) return;
    Conditions conditions;
    endWork(work, conditions);
}

}  // namespace infero
