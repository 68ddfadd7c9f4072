/*
 * Answers whether decisions depend on each other by grouping them into strongly connected
 * components. Between startCircles and stopCircles the queries read one shared result; at other
 * times each query builds a scratch one from the current rules. A rule changed during a
 * consultation is therefore not seen here until the next start.
 */
#include "engine/circles.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "kb/model.h"

namespace infero {

namespace {

// Strongly connected components of the graph from each decision to the
// decisions named in its rules' literal tables, numbered by Tarjan's method
// without recursion: a chain of 32,767 decisions is one deep path.
class Components {
public:
    void build() {
        buildEdges();
        // Decisions count from 1, so slot 0 stays unused and its component remains -1.
        const size_t count = static_cast<size_t>(decisionCount) + 1;
        component_.assign(count, -1);
        index_.assign(count, -1);
        low_.assign(count, 0);
        onStack_.assign(count, false);
        for (int d = 1; d <= decisionCount; ++d)
            if (index_[d] < 0) visitFrom(d);
        size_.assign(static_cast<size_t>(components_), 0);
        for (int d = 1; d <= decisionCount; ++d) ++size_[component_[d]];
        built_ = true;
    }
    bool built() const { return built_; }
    void clear() { *this = Components{}; }
    bool same(int16_t a, int16_t b) const { return component_[a] == component_[b]; }
    bool shared(int16_t n) const { return size_[component_[n]] > 1; }

private:
    void buildEdges() {
        std::vector<std::vector<int>> out(static_cast<size_t>(decisionCount) + 1);
        for (int r = 0; r < ruleCount; ++r) {
            const Rule& rule = rules[r];
            if (rule.thenDecision < 1 || rule.thenDecision > decisionCount) continue;
            for (int k = 0; k < rule.literalCount; ++k) {
                const int16_t n = rule.litDecision[k];
                if (n >= 1 && n <= decisionCount) out[rule.thenDecision].push_back(n);
            }
        }
        // The lists are laid end to end: decision d's edges run from edgeStart_[d] up to, but not
        // including, edgeStart_[d + 1]. With three decisions, if 1 names 2 and 3, and 3 names 1,
        // edges_ is 2, 3, 1 and edgeStart_ is 0, 0, 2, 2, 3.
        edgeStart_.assign(out.size() + 1, 0);
        edges_.clear();
        for (size_t d = 0; d < out.size(); ++d) {
            edges_.insert(edges_.end(), out[d].begin(), out[d].end());
            edgeStart_[d + 1] = static_cast<int>(edges_.size());
        }
    }

    void open(int d) {
        index_[d] = low_[d] = nextIndex_++;
        stack_.push_back(d);
        onStack_[d] = true;
        path_.push_back({d, edgeStart_[d]});
    }

    void visitFrom(int root) {
        open(root);
        while (!path_.empty()) {
            // Both names refer into path_, so advancing next is remembered for the return to d.
            // open may move the storage of path_, so neither may be used after it; the continue
            // sees to that.
            auto& [d, next] = path_.back();
            if (next < edgeStart_[d + 1]) {
                const int n = edges_[next++];
                if (index_[n] < 0) {
                    open(n);
                } else if (onStack_[n]) {
                    // Only decisions still on stack_ count: one already given a component cannot
                    // lead back to d.
                    low_[d] = std::min(low_[d], index_[n]);
                }
                continue;
            }
            const int done = d;
            path_.pop_back();
            if (!path_.empty()) low_[path_.back().first] = std::min(low_[path_.back().first], low_[done]);
            // A low_ below its own index means an earlier open decision can be reached, so the
            // members wait on stack_. In the example of buildEdges, 2 closes alone as component 0,
            // 3 ends with low_ 0 against index 2, and 1 then pops 3 and itself as component 1.
            if (low_[done] != index_[done]) continue;
            int member = 0;
            do {
                member = stack_.back();
                stack_.pop_back();
                onStack_[member] = false;
                component_[member] = components_;
            } while (member != done);
            ++components_;
        }
    }

    bool built_ = false;
    std::vector<int> edgeStart_;
    std::vector<int> edges_;
    std::vector<int> component_;
    std::vector<int> size_;
    std::vector<int> index_;
    std::vector<int> low_;
    std::vector<bool> onStack_;
    std::vector<int> stack_;
    std::vector<std::pair<int, int>> path_;
    int nextIndex_ = 0;
    int components_ = 0;
};

// The components of the model being consulted.
Components consulted;

// Outside a consultation the model may change between two calls.
Components builtNow() {
    Components scratch;
    scratch.build();
    return scratch;
}

}  // namespace

bool needEachOther(int16_t a, int16_t b) {
    if (consulted.built()) return consulted.same(a, b);
    return builtNow().same(a, b);
}

// Asked for every decision literal an estimate meets: no scratch is made
// while a consultation holds the components.
bool onCircle(int16_t n) {
    if (consulted.built()) return consulted.shared(n);
    return builtNow().shared(n);
}

void startCircles() {
    consulted.build();
}

void stopCircles() {
    consulted.clear();
}

}  // namespace infero
