/*
 * Reads suites of consultation cases, runs single cases and writes a new suite for the model in
 * memory. readSuite passes the text line by line to SuiteReader, which fills the Suite and stops
 * at the first bad line. runSuiteCase resolves the words of a case, consults through runScripted
 * and returns the differences found, none meaning that the case passed. generateSuite turns rule
 * witnesses into cases in the same format. Since runScripted consults the compiled model, the
 * rules must be compiled before a case is run.
 */
#include "suite/suite.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "kb/filebytes.h"
#include "kb/model.h"
#include "lint/lint.h"
#include "lint/logic.h"
#include "rules/compiler.h"
#include "suite/answers.h"

namespace infero {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Lines are cut at '\n', so one from a file with CRLF ends still has its '\r' here; left in
    // place it would become part of a value such as a file name.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Words separated by commas or blanks.
std::vector<std::string> wordsOf(std::string_view text) {
    // Separators in a row make no empty words: "a, b,,c" gives a, b and c.
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ',' || c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Fails on empty text, on anything left after the digits and on a number too big for long.
bool whole(std::string_view text, long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Reads one line at a time; the state between lines is the suite itself, whose last case is the
// one that further lines fill. The file name is only a view, so its text must outlive the reader.
class SuiteReader {
public:
    SuiteReader(std::string_view fileName, Suite& suite) : fileName_(fileName), suite_(suite) {}

    bool line(std::string_view raw, int number, std::string& problem) {
        number_ = number;
        const std::string_view text = trimmed(raw);
        // A '#' starts a comment only at the head of a line; after a value it belongs to the
        // value.
        if (text.empty() || text.front() == '#') return true;
        // Only the first colon splits the line, so "answers: 1:2" has the key "answers" and the
        // value "1:2".
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) return fail("expected 'KEY: value'", problem);
        const std::string_view key = trimmed(text.substr(0, colon));
        const std::string_view value = trimmed(text.substr(colon + 1));
        if (key == "model") {
            // Accepted before or inside a case; a later model line replaces an earlier one.
            suite_.modelFile = std::string(value);
            return true;
        }
        if (key == "case") {
            suite_.cases.push_back(SuiteCase{});
            suite_.cases.back().name = std::string(value);
            suite_.cases.back().line = number;
            return true;
        }
        if (suite_.cases.empty())
            return fail("'" + std::string(key) + "' belongs to a case: begin it with 'case:'", problem);
        return caseLine(suite_.cases.back(), key, value, problem);
    }

private:
    bool fail(const std::string& message, std::string& problem) const {
        problem = std::string(fileName_) + ":" + std::to_string(number_) + ": " + message;
        return false;
    }

    bool caseLine(SuiteCase& c, std::string_view key, std::string_view value, std::string& problem) {
        if (key == "answers") {
            for (const std::string& word : wordsOf(value)) {
                // "@lights=dim" splits into "@lights" and "dim"; "3:" and ":2" are refused. Only
                // the form is checked here, since the names of the model are not known until
                // runSuiteCase. Several answers lines in a case add up.
                const size_t split = word.find_first_of(":=");
                if (split == std::string::npos || split == 0 || split + 1 == word.size())
                    return fail("an answer is Q:A or @question=answer, not '" + word + "'", problem);
                c.answers.emplace_back(word.substr(0, split), word.substr(split + 1));
            }
            return true;
        }
        if (key == "expect") {
            // Unlike answers, a second expect line replaces the first.
            c.expected = wordsOf(value);
            return true;
        }
        if (key == "options") {
            const std::vector<std::string> words = wordsOf(value);
            // Words are taken in pairs, so "depth on, short-circuit off" sets two options. The
            // test for a missing second word comes first in both conditions, which keeps words[i +
            // 1] within the list when the count is odd.
            for (size_t i = 0; i < words.size(); i += 2) {
                const bool on = i + 1 < words.size() && words[i + 1] == "on";
                if (i + 1 >= words.size() || (!on && words[i + 1] != "off") ||
                    (words[i] != "depth" && words[i] != "short-circuit"))
                    return fail("options are 'depth on|off' and 'short-circuit on|off'", problem);
                (words[i] == "depth" ? c.options.depthOptimization : c.options.shortCircuit) = on;
            }
            return true;
        }
        long number = 0;
        if (key == "stop-at") {
            // Zero is refused because in RunOptions it means that nothing stops the run.
            if (!whole(value, number) || number < 1) return fail("stop-at takes a count from 1", problem);
            c.options.stopAt = number;
            return true;
        }
        if (key == "result") {
            // The upper bound is the largest int16_t, so the cast below keeps the value.
            if (!whole(value, number) || number < 0 || number > 32767)
                return fail("result takes the consultation's result code", problem);
            c.result = static_cast<int16_t>(number);
            return true;
        }
        if (key == "trail") {
            c.trailFile = std::string(value);
            return true;
        }
        return fail("unknown key '" + std::string(key) +
                        "' (a case has answers, options, stop-at, expect, result and trail)",
                    problem);
    }

    std::string_view fileName_;
    Suite& suite_;
    int number_ = 0;
};

// The set lists the decisions in ascending order, each once.
std::string listOf(const std::set<int>& decisionsSet, const ModelTextInfo& names) {
    if (decisionsSet.empty()) return "nothing";
    std::string list;
    for (int d : decisionsSet) list += (list.empty() ? "" : ", ") + decisionWord(d, names);
    return list;
}

bool readWholeFile(const std::string& path, std::string& contents) {
    FileBytes bytes;
    if (readFileBytes(path.c_str(), bytes) == 0) return false;
    contents.assign(reinterpret_cast<const char*>(bytes.data), bytes.size);
    return true;
}

// The first line (from 1) where two texts differ.
int firstDifferentLine(const std::string& a, const std::string& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return 1 + static_cast<int>(std::count(a.begin(), ia, '\n'));
}

std::string answerWord(int q, int a, const ModelTextInfo& names) {
    // Names are used only when question and answer both have one; otherwise both are written as
    // numbers, such as 3:2. caseLine reads either form. The index into answerNames relies on it
    // having an entry for every question name.
    const bool named =
        q - 1 < static_cast<int>(names.questionNames.size()) && !names.questionNames[q - 1].empty() &&
        a - 1 < static_cast<int>(names.answerNames[q - 1].size()) && !names.answerNames[q - 1][a - 1].empty();
    if (named) return "@" + names.questionNames[q - 1] + "=" + names.answerNames[q - 1][a - 1];
    return std::to_string(q) + ":" + std::to_string(a);
}

}  // namespace

// Gives "@name", or "D5" for a decision without a name; resolveDecision takes both forms.
std::string decisionWord(int d, const ModelTextInfo& names) {
    if (d - 1 < static_cast<int>(names.decisionNames.size()) && !names.decisionNames[d - 1].empty())
        return "@" + names.decisionNames[d - 1];
    return "D" + std::to_string(d);
}

bool readSuite(std::string_view text, std::string_view fileName, Suite& suite, std::string& problem) {
    SuiteReader reader(fileName, suite);
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (!reader.line(text.substr(0, end), ++number, problem)) return false;
        // A last line without '\n' is taken whole by the substr above, and the empty view then
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    // Checked only after the last line, because the model line may stand anywhere.
    if (suite.modelFile.empty()) {
        problem = std::string(fileName) + ": the suite names no model (a line 'model: FILE')";
        return false;
    }
    return true;
}

std::vector<std::string> runSuiteCase(const SuiteCase& c, const ModelTextInfo& names,
                                      const std::string& folder) {
    // A word that cannot be resolved ends the case with that one message, before any consultation.
    // After the run, differences are collected together, so one case can report its decisions,
    // result and trail at once.
    std::map<int, int> answers;
    for (const auto& [question, answer] : c.answers) {
        int q = 0;
        int a = 0;
        std::string problem;
        if (!resolveAnswer(question, answer, names, q, a, problem))
            return {"answer " + question + ":" + answer + ": " + problem};
        // When a question is answered twice, the later answer holds.
        answers[q] = a;
    }
    std::set<int> expected;
    for (const std::string& word : c.expected) {
        int d = 0;
        std::string problem;
        if (!resolveDecision(word, names, d, problem)) return {"expect " + word + ": " + problem};
        expected.insert(d);
    }
    const RunOutcome outcome = runScripted(answers, c.options);
    std::vector<std::string> differences;
    // Compared as sets: neither the order of the decisions nor a repeated announcement makes a
    // difference.
    const std::set<int> reached(outcome.reached.begin(), outcome.reached.end());
    if (reached != expected)
        differences.push_back("expected " + listOf(expected, names) + "; reached " + listOf(reached, names));
    if (outcome.result != c.result)
        differences.push_back("result " + std::to_string(outcome.result) + " (" + outcome.report +
                              "), expected " + std::to_string(c.result));
    if (!c.trailFile.empty()) {
        std::string trail;
        // The folder is put in front as it is, so it must end with its separator. A trail file
        // that starts with '/' is used without it.
        const std::string path = c.trailFile[0] == '/' ? c.trailFile : folder + c.trailFile;
        if (!readWholeFile(path, trail)) {
            differences.push_back("the trail file " + c.trailFile + " cannot be read");
        } else if (trail != outcome.trail) {
            differences.push_back("the trail differs from " + c.trailFile + " from line " +
                                  std::to_string(firstDifferentLine(trail, outcome.trail)));
        }
    }
    return differences;
}

std::string generateSuite(const std::string& modelFile, const ModelTextInfo& names) {
    std::vector<bool> usable(ruleCount, false);
    for (int r = 0; r < ruleCount; ++r) {
        bool errors = false;
        // Only findings of severity Error make a rule unusable for the witness search; others
        // leave it in.
        for (const LintFinding& f : lintRule(r)) errors = errors || f.severity == LintSeverity::Error;
        usable[r] = !errors;
    }
    std::vector<Rule> compiled(rules, rules + ruleCount);
    const std::vector<RuleWitnesses> witnesses = findRuleWitnesses(compiled.data(), usable);

    std::string out =
        "# Cases that make every rule true and false at least once where that can be,\n"
        "# expecting what the model reached when the suite was written.\nmodel: " +
        modelFile + "\n";
    // Two sets, because different full answers can lead to the same questions: consulted saves
    // running the same full set twice, written keeps out a case whose asked answers are already in
    // the suite. If question 3 is never asked, 1:1 2:1 3:1 and 1:1 2:1 3:2 both come down to 1:1
    // 2:1, and only the first is written, under its own title.
    std::set<std::map<int, int>> written;
    std::set<std::map<int, int>> consulted;
    auto addCase = [&](const Answers& witness, const std::string& why) {
        // Questions the witness leaves open get their first answer; only the
        // answers the consultation asks for are kept.
        std::map<int, int> full;
        // With three questions and a witness of 2:3, the full set is 1:1 2:3 3:1.
        for (int q = 1; q <= questionCount; ++q) full[q] = 1;
        for (const auto& [q, a] : witness) full[q] = a;
        if (!consulted.insert(full).second) return;
        // Default options: short circuit on, depth off and no stop.
        RunOutcome outcome = runScripted(full, {});
        std::map<int, int> asked;
        // Taken from the model right after the run; a question with no answer of 1 or more there
        // is left out of the case.
        for (int q = 1; q <= questionCount; ++q)
            if (questions[q - 1].answer >= 1) asked[q] = questions[q - 1].answer;
        if (!written.insert(asked).second) return;
        out += "\ncase: " + why + "\n  answers:";
        for (const auto& [q, a] : asked) out += " " + answerWord(q, a, names);
        out += "\n  expect:";
        // Going through a set writes each decision once, in ascending order.
        for (int d : std::set<int>(outcome.reached.begin(), outcome.reached.end()))
            out += " " + decisionWord(d, names);
        out += "\n";
        if (outcome.result != 0) out += "  result: " + std::to_string(outcome.result) + "\n";
    };
    for (int r = 0; r < ruleCount; ++r) {
        // A rule with no witness for one of the two outcomes gets no case for it.
        if (witnesses[r].holds) addCase(*witnesses[r].holds, "rule " + std::to_string(r + 1) + " holds");
        if (witnesses[r].fails) addCase(*witnesses[r].fails, "rule " + std::to_string(r + 1) + " fails");
    }
    return out;
}

}  // namespace infero
