// The rule compiler as plain steps: every step searches its whole operand
// text again, as the rules of the language read. The yardstick the compiler
// is held to, which finds the same places through an index.
//
// This file changes only when the language must change, never to follow a
// refactoring of the compiler: its value is that it shares nothing with what
// it checks but the number reader and the message buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace infero::reference {

struct LiteralRow {
    int16_t question;
    int16_t answer;
    int16_t decision;
    bool operator==(const LiteralRow&) const = default;
};

struct CompiledText {
    bool compiled = false;
    std::string message;  // the error when not compiled
    std::vector<int16_t> code;
    std::vector<LiteralRow> rows;
    int16_t thenDecision = 0;
    bool operator==(const CompiledText&) const = default;
};

CompiledText compileText(const char* text);

}  // namespace infero::reference
