// The Builder's record operations on the largest models: each renumbers the
// references of every rule text in one pass, and each can be undone.
#include <benchmark/benchmark.h>

#include "bench_model.h"
#include "kb/model.h"
#include "model_globals.h"
#include "rules/recordedits.h"
#include "rules/ruletext.h"

namespace infero {

namespace {

void install(const std::string& name) {
    initBuffers();
    installBenchModel(*standardModel(name));
}

// Deleting decision 1 renumbers every decision reference of every rule; the
// undo puts the decision and every rule text back.
void DeleteFirstDecision(benchmark::State& state, const std::string& name) {
    install(name);
    for (auto _ : state) {
        RecordEdit edit = deleteDecision(0);
        state.PauseTiming();
        undoRecordEdit(edit);
        state.ResumeTiming();
    }
}

void InsertBeforeFirstDecision(benchmark::State& state, const std::string& name) {
    install(name);
    for (auto _ : state) {
        RecordEdit edit = *insertDecision(0, true);
        state.PauseTiming();
        undoRecordEdit(edit);
        state.ResumeTiming();
    }
}

void UndoDeleteFirstDecision(benchmark::State& state, const std::string& name) {
    install(name);
    for (auto _ : state) {
        state.PauseTiming();
        RecordEdit edit = deleteDecision(0);
        state.ResumeTiming();
        undoRecordEdit(edit);
    }
}

void DeleteFirstQuestion(benchmark::State& state, const std::string& name) {
    install(name);
    for (auto _ : state) {
        RecordEdit edit = deleteQuestion(0);
        state.PauseTiming();
        undoRecordEdit(edit);
        state.ResumeTiming();
    }
}

// A store of an edited rule on the Rules page: split and join.
void ShowAndJoinRule(benchmark::State& state, const std::string& name) {
    install(name);
    int16_t r = 0;
    for (auto _ : state) {
        RuleFields fields = splitRuleText(rules[r].text);
        benchmark::DoNotOptimize(joinRuleText(fields.ifText, fields.thenText));
        r = static_cast<int16_t>((r + 1) % ruleCount);
    }
}

void registerAll() {
    // A full list takes no insertion: the chain of 32,767 decisions has no room.
    benchmark::RegisterBenchmark("InsertBeforeFirstDecision/dag-6553", InsertBeforeFirstDecision,
                                 std::string("dag-6553"))
        ->Unit(benchmark::kMillisecond);
    for (const char* name : {"chain-32767", "dag-6553"}) {
        const std::string model = name;
        benchmark::RegisterBenchmark(("DeleteFirstDecision/" + model).c_str(), DeleteFirstDecision, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("UndoDeleteFirstDecision/" + model).c_str(), UndoDeleteFirstDecision,
                                     model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DeleteFirstQuestion/" + model).c_str(), DeleteFirstQuestion, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ShowAndJoinRule/" + model).c_str(), ShowAndJoinRule, model)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

}  // namespace infero

int main(int argc, char** argv) {
    infero::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
