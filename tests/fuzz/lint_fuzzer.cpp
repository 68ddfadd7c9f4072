// Any bytes as a model, in the .rkb form or the text form, linted whole and
// rule by rule. Every input must end well inside the fuzzer's time limit (the
// exact checks stop at their bound), and a lint changes nothing in the model.
#include <string>

#include "fuzz_support.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "lint/lint.h"
#include "text/modeltext.h"

using namespace infero;
using namespace infero::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool loaded = false;
    if (data[0] & 1) {
        const std::string path = scratchPath("input.rkb");
        writeFile(path, data + 1, size - 1);
        loaded = readKnowledgeBase(path.c_str()) == 1;
    } else {
        KnowledgeBase model;
        ModelTextInfo info;
        std::string problem;
        loaded = modelFromText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "m.txt", model,
                               info, problem);
        if (loaded) installModel(model);
    }
    if (!loaded) return 0;
    const ModelTexts before = currentTexts();
    for (const LintFinding& finding : lintModel()) {
        if (finding.message.empty()) failCheck("a finding without a message");
        if (finding.subject == LintSubject::Rule && (finding.number < 1 || finding.number > ruleCount))
            failCheck("a finding names a rule the model does not have");
    }
    for (int r = 0; r < ruleCount; ++r) lintRule(r);
    if (currentTexts() != before) failCheck("linting changed the model");
    for (int r = 0; r < ruleCount; ++r)
        if (rules[r].code != nullptr) failCheck("linting compiled a rule of the model");
    clearModel();
    return 0;
}
