// The Trail and List windows on the largest chain: a consultation with the
// Trail window open against the same consultation without it, and opening
// the List window. Runs under QT_QPA_PLATFORM=offscreen (set when unset).
//
// Usage: text_windows_bench [ROUNDS] [CHAIN-LENGTH]   (default 3 rounds, 32767)
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_model.h"
#include "consult/trailwindow.h"
#include "engine/consultation.h"
#include "engine/exchanges.h"
#include "engine/ownstack.h"
#include "engine/trail.h"
#include "kb/blocks.h"
#include "kb/model.h"
#include "model_globals.h"
#include "reports/listing.h"
#include "rules/compiler.h"
#include "shell/listwindow.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {
namespace {

constexpr size_t kConsultationStack = size_t{1} << 30;

// The scripted user, and the refresh the program's dialogs send.
class GivenAnswers : public ConsultationExchanges {
public:
    // Holds a reference, not a copy, so the vector must outlive this object; consult passes the
    // model's own.
    explicit GivenAnswers(const std::vector<int>& answers) : answers_(answers) {}
    // Questions count from 1 and the vector from 0: question 3 reads answers_[2].
    int16_t runQuestionDialog(int16_t q) override { return static_cast<int16_t>(answers_[q - 1]); }
    int16_t runDecisionDialog(int16_t) override { return RESULT_OK; }
    void refreshTrail() override { sendCommand(trailWindow, CMD_RELOAD_TRAIL); }

private:
    const std::vector<int>& answers_;
};

// The List window's "too large" box is answered at once and counted.
class CountedBoxes : public MessageBoxAnswerer {
public:
    // Returns without waiting, so no box holds up a timed opening. The count runs on over all
    // rounds.
    int answer(QWidget*, const QString&, const QString&, Buttons) override {
        ++shown;
        return ANSWER_OK;
    }
    int shown = 0;
};

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3. The list must not be empty, which run ensures by at least
// one round.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every rule is compiled again on each call, so compiling is part of both consultation times.
// False means a rule did not compile or the consultation ended with something other than
// RESULT_OK.
bool consult(const BenchModel& model) {
    for (int r = 0; r < ruleCount; ++r)
        if (compileRule(rules[r]) == 0) return false;
    GivenAnswers answers(model.answers);
    installExchanges(&answers);
    int16_t result = RESULT_OK;
    runOnOwnStack([&result] { result = runConsultation(); }, kConsultationStack);
    // The installed pointer refers to a local object, so it is taken back before that object goes
    // out of scope.
    installExchanges(nullptr);
    return result == RESULT_OK;
}

double openListWindow() {
    return seconds([] {
        listWindow = new ListWindow(nullptr);
        listWindow->show();
        // show() alone leaves the painting to pending events; handling them here brings it into
        // the measured time.
        QCoreApplication::processEvents();
    });
}

// The longest chain, in steps of 50, whose listing the List window shows.
int longestListedChain() {
    // Each pass tries the next step up and returns the last length before the first failure: if
    // 1,250 fails, the result is 1,200. The chain that failed stays in the globals, so a caller
    // must install the model it wants afterwards. A result of 50 has not itself been tried.
    std::string listing;
    int length = 50;
    for (;; length += 50) {
        installBenchModel(chainModel(length + 50));
        if (!buildListing(listing)) return length;
    }
}

// Times the List window on the longest listed chain first, then, in each round, a consultation
// without the Trail window, one with it, and the List window on the full chain. The tables are
// printed only after all rounds have passed.
int run(int rounds, int length) {
    CountedBoxes boxes;
    ScopedMessageBoxAnswerer answering(&boxes);
    const int listed = longestListedChain();
    std::vector<double> shownList;
    for (int round = 0; round < rounds; ++round) {
        installBenchModel(chainModel(listed));
        shownList.push_back(openListWindow());
        delete listWindow.data();
    }
    const BenchModel model = chainModel(length);
    installBenchModel(model);
    modelLoaded = 1;
    std::vector<double> without, with, list;
    size_t trailBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        without.push_back(seconds([&] {
            // A return would only leave the lambda, so a failed consultation ends the whole
            // program here.
            if (!consult(model)) std::exit(1);
        }));
        trailWindow = new TrailWindow(nullptr);
        trailWindow->show();
        QCoreApplication::processEvents();
        with.push_back(seconds([&] {
            if (!consult(model)) std::exit(1);
            // What the user then sees: the window painted with the whole trail.
            QCoreApplication::processEvents();
        }));
        trailBytes = trailLength();
        // Compared outside the timed part: a window that lags behind the trail would make its time
        // meaningless.
        if (toWidgetText(trailText) != static_cast<TrailWindow*>(trailWindow.data())->text()) {
            std::fprintf(stderr, "text_windows_bench: the Trail window does not show the trail\n");
            return 1;
        }
        // The window must be gone before the next round, whose first consultation is timed without
        // it.
        delete trailWindow.data();
        list.push_back(openListWindow());
        delete listWindow.data();
    }
    std::printf("| Chain | Trail (MB) | Consultation (s) | With the Trail window open (s) | Ratio |\n");
    std::printf("|---:|---:|---:|---:|---:|\n");
    std::printf("| %d | %.1f | %.3f | %.3f | %.2f |\n\n", length, trailBytes / 1e6, median(without),
                median(with), median(with) / median(without));
    std::printf("| List window | Opens (s) |\n|---|---:|\n");
    std::printf("| chain-%d, the listing too large (the Error box, %d shown) | %.3f |\n", length, boxes.shown,
                median(list));
    std::printf("| chain-%d, the longest chain whose listing is shown | %.3f |\n", listed, median(shownList));
    return 0;
}

}  // namespace
}  // namespace infero

int main(int argc, char** argv) {
    // Qt picks its platform when the QApplication is constructed, so the variable has to be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    infero::initBuffers();
    // atoi gives 0 for a word that is no number, which becomes 1 round; a length of 40000 is cut
    // to 32767.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int length =
        argc > 2 ? std::clamp(std::atoi(argv[2]), 1, infero::kMostRecords) : infero::kMostRecords;
    return infero::run(rounds, length);
}
