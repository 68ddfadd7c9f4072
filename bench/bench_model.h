// The models the benchmarks consult: their rules, their questions and the
// answers a scripted user gives, before they become globals or files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "condition.h"

namespace infero {

struct BenchRule {
    int thenDecision = 0;
    Condition condition;
};

struct BenchModel {
    std::string name;
    std::string context;
    int decisionCount = 0;
    int questionCount = 0;
    int answersPerQuestion = 2;    // 2: Yes and No; otherwise "Answer 1" ...
    std::vector<BenchRule> rules;  // in rule order
    std::vector<int> answers;      // the answer (from 1) given to each question, Q1 first
};

// The file format counts records in 16 bits: no model holds more than this.
constexpr int kMostRecords = 32767;

// Rule n: IF d(n+1) and q(n mod 100 + 1)a1 THEN Dn; the last rule asks only
// its question. Every question is answered Yes, so the whole chain is reached.
BenchModel chainModel(int length);

// decisionCount decisions of five rules each; a condition nests and, or and
// not up to three levels over answers of four-answer questions and over
// decisions at most 50 further on, so the rules form a DAG. The seed fixes
// the rules and the answers.
BenchModel dagModel(int decisionCount, uint32_t seed);

// Models of other shapes, by family and size in rules (1k, 10k, 32k):
// wideor-1k, deep-10k, manyrules-32k, sharedq-, fewq-, andchain-, mixed-.
std::vector<std::string> shapeModelNames();
std::optional<BenchModel> shapeModel(const std::string& name);

// The models the harness runs, by name: chain-1k, chain-10k, chain-32767,
// dag-200, dag-2000, dag-6553, then the shapes above.
std::vector<std::string> standardModelNames();
std::optional<BenchModel> standardModel(const std::string& name);

// The --answers argument of infero-cli: "1:2,2:1,...".
std::string answersArgument(const BenchModel& model);

}  // namespace infero
