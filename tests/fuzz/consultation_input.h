// The input of the consultation targets: an options byte, a script of
// answers and stops, then the bytes of a knowledge base file or, when the
// options byte says so (0x80), a model written with the rule language's own
// words (which mutation of a file's length-prefixed texts rarely finds), or
// (0xC0) a model of the benchmarks' kind: conditions over questions and
// decisions a little further on, now and then closing a circle.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "record/consultation_record.h"

namespace infero::fuzz {

// Bounds on the model a run accepts, so that one input stays cheap.
struct ModelLimits {
    size_t fileBytes;
    int decisions;
    int questions;
    int rules;
    int codeLength;  // tokens of one compiled condition
};

struct ConsultationInput {
    uint8_t options = 0;
    std::string script;
};

// Reads the options and the script, then installs the model and compiles
// every rule. False when the model is refused, beyond the limits, or has a
// rule that does not compile.
bool loadConsultation(InputReader& input, const ModelLimits& limits, ConsultationInput& consultation);

// Plays the user from the script: answers, aborts (0xFF) and stops (0xFE),
// and keeps what the engine showed. Each question may be put once, each
// decision announced once.
class ScriptedUser : public testing::RecordingExchanges {
public:
    explicit ScriptedUser(std::string script) : script_(std::move(script)) {}
    int16_t runQuestionDialog(int16_t q) override;
    int16_t runDecisionDialog(int16_t n) override;

private:
    uint8_t next();

    std::string script_;
    size_t turn_ = 0;
    std::set<int16_t> askedOnce_;
    std::set<int16_t> announcedOnce_;
};

}  // namespace infero::fuzz
