// Exchanges that put questions and decisions to a person at the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/output.h"
#include "engine/exchanges.h"

namespace infero {

class TerminalExchanges : public ConsultationExchanges {
public:
    explicit TerminalExchanges(const TextOutput& output) : output_(output) {}

    int16_t runQuestionDialog(int16_t q) override;
    int16_t runDecisionDialog(int16_t n) override;

private:
    // The next line typed, without its surrounding blanks; false at the end of input.
    bool readReply(std::string& reply);
    void prompt(const std::string& text);

    const TextOutput& output_;
};

}  // namespace infero
