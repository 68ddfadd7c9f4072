/*
 * Finds decisions that need each other in a circle through two or more rules. findCircles turns
 * the usable rules into a graph, componentsOf groups the decisions that can reach one another, and
 * circleThrough picks the shortest circle through one decision of a group as the example to show.
 * A group yields at most one finding, however many circles it contains. Decisions and rules are
 * counted from 0 inside and from 1 in the message.
 */
#include "lint/circles.h"

#include <algorithm>
#include <string>

namespace infero {

namespace {

struct Edge {
    int to;    // decision index
    int rule;  // rule index
};

// Strongly connected components of the decision graph, without recursion
// (a chain of 32767 decisions must not need a deep stack).
std::vector<int> componentsOf(const std::vector<std::vector<Edge>>& edges) {
    const int count = static_cast<int>(edges.size());
    // Tarjan's algorithm: index is the order of first visit, with -1 for unvisited, and low is the
    // smallest index found reachable so far among decisions still on the stack.
    std::vector<int> index(count, -1), low(count, 0), component(count, -1);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    int nextIndex = 0;
    int components = 0;
    for (int start = 0; start < count; ++start) {
        if (index[start] >= 0) continue;
        // Each entry holds a decision and the position of its next unread edge, the state a
        // recursive call would keep.
        std::vector<std::pair<int, size_t>> work{{start, 0}};
        while (!work.empty()) {
            auto& [v, next] = work.back();
            if (next == 0) {
                index[v] = low[v] = nextIndex++;
                stack.push_back(v);
                onStack[v] = true;
            }
            if (next < edges[v].size()) {
                // next is advanced before push_back, which may move the entries and leave v and
                // next dangling; after the continue both are fetched anew.
                const int w = edges[v][next++].to;
                if (index[w] < 0) {
                    work.push_back({w, 0});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            // v reaches nothing older on the stack, so v and everything above it form one finished
            // component.
            if (low[v] == index[v]) {
                int w = -1;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    component[w] = components;
                } while (w != v);
                ++components;
            }
            // Copied because v refers into the entry that pop_back destroys.
            const int done = v;
            work.pop_back();
            if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
        }
    }
    return component;
}

// The shortest way from start back to start inside its component.
std::vector<Edge> circleThrough(int start, const std::vector<std::vector<Edge>>& edges,
                                const std::vector<int>& component) {
    // -2 marks a decision not reached yet. The search is breadth first, so the first edge back to
    // start closes a shortest circle.
    std::vector<int> cameFrom(edges.size(), -2);
    std::vector<Edge> by(edges.size(), Edge{-1, -1});
    std::vector<int> queue{start};
    for (size_t head = 0; head < queue.size(); ++head) {
        const int v = queue[head];
        for (const Edge& e : edges[v]) {
            if (component[e.to] != component[start]) continue;
            if (e.to == start) {
                // The closing edge goes in first and the way is followed backwards, hence the
                // reversal. If D1 needs D2 by rule 1 and D2 needs D1 by rule 2, start 0 collects
                // {0,1}, {1,0} and returns {1,0}, {0,1}.
                std::vector<Edge> circle{Edge{start, e.rule}};
                for (int at = v; at != start; at = cameFrom[at]) circle.push_back(by[at]);
                std::reverse(circle.begin(), circle.end());
                // circle[i] leads into decision circle[i].to; begin at start.
                return circle;
            }
            if (cameFrom[e.to] != -2) continue;
            cameFrom[e.to] = v;
            by[e.to] = e;
            queue.push_back(e.to);
        }
    }
    return {};
}

}  // namespace

void findCircles(const std::vector<Rule>& compiled, const std::vector<bool>& usable,
                 std::vector<LintFinding>& findings) {
    // An edge from a rule's decision to each decision its condition needs.
    std::vector<std::vector<Edge>> edges(decisionCount);
    for (size_t r = 0; r < compiled.size(); ++r) {
        if (!usable[r]) continue;
        const Rule& rule = compiled[r];
        // A litDecision of 0 adds no edge; other values are decision numbers from 1, as is
        // thenDecision.
        for (int k = 0; k < rule.literalCount; ++k)
            if (rule.litDecision[k] != 0)
                edges[rule.thenDecision - 1].push_back({rule.litDecision[k] - 1, static_cast<int>(r)});
    }
    const std::vector<int> component = componentsOf(edges);
    std::vector<bool> reported(decisionCount, false);
    for (int d = 0; d < decisionCount; ++d) {
        if (reported[component[d]]) continue;
        const std::vector<Edge> circle = circleThrough(d, edges, component);
        // An empty result means d lies on no circle, and a single edge is a rule that needs its
        // own decision, which gets no finding here. The component stays unmarked, so a later
        // decision in it can still produce a longer circle.
        if (circle.size() < 2) continue;
        reported[component[d]] = true;
        std::string path;
        int from = d;
        int firstRule = circle[0].rule;
        for (const Edge& e : circle) {
            path += (path.empty() ? "" : ", ") + std::string("D") + std::to_string(from + 1) + " needs D" +
                    std::to_string(e.to + 1) + " (rule " + std::to_string(e.rule + 1) + ")";
            firstRule = std::min(firstRule, e.rule);
            from = e.to;
        }
        // Filed under the lowest rule number on the circle: the two-rule example reads "D1 needs
        // D2 (rule 1), D2 needs D1 (rule 2)" and goes to rule 1.
        findings.push_back({LintSubject::Rule, firstRule + 1, LintSeverity::Error, 0,
                            "a circle through several rules: " + path +
                                "; a consultation that comes to it stops with 'Circular error'"});
    }
}

}  // namespace infero
