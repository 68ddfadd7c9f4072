// In-process benchmarks: load, compile and consult the benchmark models
// under each option setting, and the trail's append.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench_files.h"
#include "bench_model.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/largestack.h"
#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "outcome.h"
#include "rules/compiler.h"

namespace infero {

namespace {

// As infero-cli: the deepest chain recurses through the prover once per link.
constexpr size_t kConsultationStack = size_t{1} << 30;

// Plays the user: it returns the model's answer to each question, counted from 1, and OK to each
// decision.
class GivenAnswers : public ConsultationExchanges {
public:
    explicit GivenAnswers(const std::vector<int>& answers) : answers_(answers) {}
    int16_t runQuestionDialog(int16_t q) override { return static_cast<int16_t>(answers_[q - 1]); }
    int16_t runDecisionDialog(int16_t) override { return RESULT_OK; }

private:
    // Only a reference, so the vector must outlive the consultation. Here it belongs to an entry
    // of prepared(), which lasts until the program ends.
    const std::vector<int>& answers_;
};

struct PreparedModel {
    BenchModel model;
    std::string file;
    Outcome expected;
};

std::string scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "infero-bench-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("engine_bench: mkdtemp");
            std::exit(1);
        }
        return pattern;
    }();
    return folder;
}

// Each model is generated and written once, on first use.
const PreparedModel& prepared(const std::string& name) {
    // A std::map does not move its entries when others are added, so the references handed out
    // stay valid.
    static std::map<std::string, PreparedModel> models;
    if (auto found = models.find(name); found != models.end()) return found->second;
    // writeBenchFiles names the file after model.name, so this path relies on standardModel
    // returning the model under the name asked for.
    PreparedModel entry{*standardModel(name), scratchFolder() + "/" + name + ".rkb", {}};
    std::string problem;
    // This also replaces the model in the globals, so a benchmark must read its file after calling
    // prepared().
    if (!writeBenchFiles(entry.model, scratchFolder(), problem)) {
        std::fprintf(stderr, "engine_bench: %s\n", problem.c_str());
        std::exit(1);
    }
    entry.expected = expectedOutcome(entry.model);
    return models.emplace(name, std::move(entry)).first->second;
}

// Stops at the first rule that does not compile; callers then report errorText.
bool compileAllRules() {
    for (int r = 0; r < ruleCount; ++r)
        if (compileRule(rules[r]) == 0) return false;
    return true;
}

// Sums up the globals after a consultation: decisions 1, 3 and 4 reached give count 3 and number
// sum 8. The sum exposes a wrong decision that the count alone would pass, such as 3 in place of
// 2.
Outcome reachedInModel() {
    Outcome outcome;
    for (int n = 1; n <= decisionCount; ++n) {
        if (decisions[n - 1].value != 1) continue;
        ++outcome.reachedCount;
        outcome.numberSum += n;
    }
    return outcome;
}

void consultModel(benchmark::State& state, const std::string& name, bool shortCircuitOn, bool depthOn) {
    const PreparedModel& entry = prepared(name);
    GivenAnswers answers(entry.model.answers);
    for (auto _ : state) {
        // A consultation leaves its results in the global decisions, so each iteration starts from
        // the file again. Load and compile are therefore part of the measured time.
        if (readKnowledgeBase(entry.file.c_str()) == 0 || !compileAllRules()) {
            state.SkipWithError(errorText);
            return;
        }
        // Set after the load, so that the benchmark's options hold whatever the load does.
        shortCircuit = shortCircuitOn ? 1 : 0;
        depthOptimization = depthOn ? 1 : 0;
        installExchanges(&answers);
        int16_t result = RESULT_OK;
        runOnLargeStack([&result] { result = runConsultation(); }, kConsultationStack);
        // Removed before the returns below, since answers dies with this function.
        installExchanges(nullptr);
        if (result != RESULT_OK) {
            state.SkipWithError(errorText);
            return;
        }
        const Outcome reached = reachedInModel();
        if (reached.reachedCount != entry.expected.reachedCount ||
            reached.numberSum != entry.expected.numberSum) {
            state.SkipWithError("the consultation reached other decisions than the rules say");
            return;
        }
    }
    state.counters["reached"] = entry.expected.reachedCount;
}

// Four models under four option settings make 16 benchmarks, named like
// Consult/chain-1k/short-circuit:on/depth:off.
void registerConsultations() {
    for (const char* name : {"chain-1k", "chain-10k", "dag-200", "dag-2000"}) {
        for (const bool shortCircuitOn : {true, false}) {
            for (const bool depthOn : {false, true}) {
                const std::string title = std::string("Consult/") + name +
                                          "/short-circuit:" + (shortCircuitOn ? "on" : "off") +
                                          "/depth:" + (depthOn ? "on" : "off");
                benchmark::RegisterBenchmark(title.c_str(), consultModel, std::string(name), shortCircuitOn,
                                             depthOn)
                    ->Unit(benchmark::kMillisecond)
                    // The consultation runs on a thread of its own, out of sight of the CPU clock.
                    ->UseRealTime();
            }
        }
    }
}

// Reading a model's file, then compiling every rule of it: what a consultation
// does before it proves anything, on the models where it takes longest.
void loadModel(benchmark::State& state, const std::string& name) {
    // Called outside the loop, so making and writing the model is not timed.
    const PreparedModel& entry = prepared(name);
    for (auto _ : state) {
        if (readKnowledgeBase(entry.file.c_str()) == 0) {
            state.SkipWithError(errorText);
            return;
        }
    }
}

void compileModel(benchmark::State& state, const std::string& name) {
    const PreparedModel& entry = prepared(name);
    // One load serves all iterations: each compiles the same rules again.
    if (readKnowledgeBase(entry.file.c_str()) == 0) {
        state.SkipWithError(errorText);
        return;
    }
    for (auto _ : state) {
        if (!compileAllRules()) {
            state.SkipWithError(errorText);
            return;
        }
    }
}

void registerLoadsAndCompiles() {
    for (const char* name : {"deep-32k", "andchain-32k", "wideor-32k", "dag-6553"}) {
        benchmark::RegisterBenchmark((std::string("Load/") + name).c_str(), loadModel, std::string(name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Compile/") + name).c_str(), compileModel,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond);
    }
}

// A trail of n reached-decision entries, built as a consultation builds it.
void appendEntries(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    char entry[200];
    for (auto _ : state) {
        // Starting over keeps the trail at n entries instead of letting it grow through the run.
        replaceTrail("***Starting model***\r\n\r\n", 30);
        for (int n = 1; n <= entries; ++n) {
            // At n = 10000 an entry is 99 characters, well within the buffer.
            std::snprintf(entry, sizeof entry,
                          "Decision %d reached in rule %d:\r\nIF d%d and q1a1 THEN D%d\r\n"
                          "D%d: Conclusion %d\r\n\r\n",
                          n, n, n + 1, n, n, n);
            appendTrail(entry);
        }
        benchmark::DoNotOptimize(trailText);
    }
    // Gives entries per second, so a lower rate at 10000 entries than at 1000 shows that appending
    // slows down as the trail grows.
    state.SetItemsProcessed(state.iterations() * entries);
}

}  // namespace

}  // namespace infero

BENCHMARK(infero::appendEntries)->Name("AppendTrail")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    infero::initBuffers();
    // Registering makes no model yet; that happens when a benchmark first needs one. A wrong
    // argument thus ends the program before a scratch folder exists.
    infero::registerConsultations();
    infero::registerLoadsAndCompiles();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If no benchmark has used the folder, this call creates it and removes it at once.
    std::filesystem::remove_all(infero::scratchFolder());
    return 0;
}
