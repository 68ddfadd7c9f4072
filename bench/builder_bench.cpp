// The Builder's actions on the largest models, through its real widgets on
// the offscreen platform: each should take well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "bench_model.h"
#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/model.h"
#include "model_globals.h"
#include "ui/controls.h"
#include "ui/windows.h"

namespace infero {

namespace {

// Makes the named model the loaded, unchanged one and opens the Builder on it. The name must be
// one that standardModel knows, since the optional is dereferenced directly. The install comes
// before the window is created, so the Builder finds the model in the globals when it opens.
BuilderWindow* openOn(const std::string& name) {
    initBuffers();
    installBenchModel(*standardModel(name));
    modelLoaded = 1;
    modelChanged = 0;
    auto* builder = static_cast<BuilderWindow*>(openBuilder(nullptr));
    builderWindow = builder;
    builder->show();
    builder->activateWindow();
    // The benchmarks drive the widgets by keys and clicks, so the window should be active first; a
    // timeout is only reported and the run goes on.
    if (!QTest::qWaitForWindowActive(builder))
        std::fprintf(stderr, "builder_bench: the Builder is not active\n");
    return builder;
}

// Undoes openOn: the window goes first, then the model is taken out of the globals and released.
void close(BuilderWindow* builder) {
    delete builder;
    KnowledgeBase model = takeModel();
    releaseModel(model);
}

void typeNumber(BuilderWindow* builder, int number) {
    auto* box = static_cast<QLineEdit*>(controlById(builder, ID_NUMBER_BOX));
    // With the old number selected, the typed digits replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, QString::number(number));
}

// Next and Previous in turn on the Rules page: a store, the next rule shown, its lint.
void NextRule(benchmark::State& state, const std::string& name) {
    BuilderWindow* builder = openOn(name);
    clickControl(builder, ID_PAGE_RULES);
    int id = ID_NEXT;
    for (auto _ : state) {
        clickControl(builder, id);
        // Going back and forth keeps the run on neighbouring rules, however many iterations there
        // are.
        id = id == ID_NEXT ? ID_PREVIOUS : ID_NEXT;
    }
    close(builder);
}

// Display of a rule far down the list, typed into the number box.
void DisplayRule(benchmark::State& state, const std::string& name) {
    BuilderWindow* builder = openOn(name);
    clickControl(builder, ID_PAGE_RULES);
    int number = ruleCount;
    for (auto _ : state) {
        state.PauseTiming();
        typeNumber(builder, number);
        // Alternating between the last rule and rule 1 makes each Display a jump across the whole
        // list: 32767, 1, 32767 on chain-32767.
        number = number == ruleCount ? 1 : ruleCount;
        state.ResumeTiming();
        clickControl(builder, ID_DISPLAY);
    }
    close(builder);
}

// Cycles through the pages by adding 1 to the id, from Decisions up to Rules and back. It relies
// on the page ids between these two being consecutive.
void SwitchPage(benchmark::State& state, const std::string& name) {
    BuilderWindow* builder = openOn(name);
    int page = ID_PAGE_DECISIONS;
    for (auto _ : state) {
        clickControl(builder, page);
        page = page == ID_PAGE_RULES ? ID_PAGE_DECISIONS : page + 1;
    }
    close(builder);
}

// A store with an edited rule, decision and question.
void StoreEdits(benchmark::State& state, const std::string& name) {
    BuilderWindow* builder = openOn(name);
    clickControl(builder, ID_PAGE_RULES);
    auto* then = static_cast<QLineEdit*>(controlById(builder, ID_RULE_THEN));
    for (auto _ : state) {
        state.PauseTiming();
        then->selectAll();
        QTest::keyClicks(then, "1");
        state.ResumeTiming();
        // Called directly, so the time holds the store alone, without a click or the typing before
        // it.
        builder->storeEdits();
    }
    close(builder);
}

// Del on the Decisions page, every rule text renumbered and the Rules page
// refreshed; Ctrl+Z takes it back between rounds.
void DeleteFirstDecision(benchmark::State& state, const std::string& name) {
    BuilderWindow* builder = openOn(name);
    clickControl(builder, ID_PAGE_DECISIONS);
    QWidget* del = controlById(builder, ID_DEL);
    for (auto _ : state) {
        clickControl(builder, ID_DEL);
        state.PauseTiming();
        // The untimed undo restores the model, so that each round deletes from a list of the same
        // length.
        QTest::keyClick(del, Qt::Key_Z, Qt::ControlModifier);
        state.ResumeTiming();
    }
    // A failed undo would leave the model a decision short and later rounds would time a smaller
    // one, so such a run is marked as an error.
    if (decisionCount != standardModel(name)->decisionCount)
        state.SkipWithError("the deletion was not undone");
    close(builder);
}

void registerAll() {
    for (const char* name : {"chain-32767", "dag-6553"}) {
        const std::string model = name;
        benchmark::RegisterBenchmark(("Builder/NextRule/" + model).c_str(), NextRule, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Builder/DisplayRule/" + model).c_str(), DisplayRule, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Builder/SwitchPage/" + model).c_str(), SwitchPage, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Builder/StoreEdits/" + model).c_str(), StoreEdits, model)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Builder/DeleteFirstDecision/" + model).c_str(), DeleteFirstDecision,
                                     model)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

}  // namespace infero

int main(int argc, char** argv) {
    // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    infero::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
