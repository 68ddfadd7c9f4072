// circle_bench [K...]: times consultations of rings of K decisions in which
// every decision needs the next W (2 and 4), round the ring: rule i reads
// IF (d(i+1) or ... or d(i+W)) and qia1 THEN Di, numbers taken round the
// ring, and every question is answered Yes. The proof of D1 goes round the
// ring to the circular error. Prints one Markdown row per ring and option
// setting.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_model.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/largestack.h"
#include "kb/model.h"
#include "model_globals.h"

namespace {

infero::BenchModel ringModel(int k, int width) {
    infero::BenchModel model;
    model.name = "ring-" + std::to_string(k) + "x" + std::to_string(width);
    model.context =
        "A ring of " + std::to_string(k) + " decisions, each needing the next " + std::to_string(width) + ".";
    model.decisionCount = k;
    model.questionCount = k;
    model.answers.assign(static_cast<size_t>(k), 1);
    for (int i = 1; i <= k; ++i) {
        infero::BenchRule rule;
        rule.thenDecision = i;
        infero::Condition next = infero::decisionReached(i % k + 1);
        for (int j = 2; j <= width; ++j)
            next = infero::either(next, infero::decisionReached((i + j - 1) % k + 1));
        rule.condition = infero::both(next, infero::answerIs(i, 1));
        model.rules.push_back(rule);
    }
    return model;
}

class YesToEverything : public infero::ConsultationExchanges {
public:
    int16_t runQuestionDialog(int16_t) override { return 1; }
    int16_t runDecisionDialog(int16_t) override { return infero::RESULT_OK; }
    void refreshTrail() override {}
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {8, 12, 16, 20, 24, 100, 1000, 4000, 16000, infero::kMostRecords};
    infero::initBuffers();
    std::printf("| K | W | Short circuit | Depth | Consult (s) | Result |\n|---:|---:|---|---|---:|---|\n");
    for (const int width : {2, 4})
        for (const int k : sizes) {
            if (k <= width) continue;
            const infero::BenchModel model = ringModel(k, width);
            infero::installBenchModel(model);
            std::string problem;
            if (!infero::compiledAsWritten(model, problem)) {
                std::fprintf(stderr, "circle_bench: %s\n", problem.c_str());
                return 1;
            }
            for (const int setting : {3, 2, 1, 0}) {
                infero::shortCircuit = static_cast<int16_t>(setting & 1);
                infero::depthOptimization = static_cast<int16_t>(setting >> 1);
                YesToEverything user;
                infero::installExchanges(&user);
                int16_t result = 0;
                const auto start = std::chrono::steady_clock::now();
                infero::runOnLargeStack(
                    [&] {
                        infero::consulting = 1;
                        result = infero::runConsultation();
                        infero::consulting = 0;
                    },
                    size_t{1} << 30);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                infero::installExchanges(nullptr);
                std::printf("| %d | %d | %s | %s | %.4f | %d: %s |\n", k, width, setting & 1 ? "on" : "off",
                            setting >> 1 ? "on" : "off", seconds, result, infero::errorText);
                std::fflush(stdout);
            }
        }
    return 0;
}
