// Where infero-cli writes: standard output and standard error, with model
// texts converted for the terminal unless the stored bytes were asked for.
#pragma once

#include <cstdio>
#include <string_view>

namespace infero {

struct TextOutput {
    bool raw = false;  // write the stored Windows-1252 bytes as they are

    void write(std::FILE* stream, std::string_view text) const;
    void out(std::string_view text) const { write(stdout, text); }
    void err(std::string_view text) const { write(stderr, text); }
};

// "infero-cli: <message>" and a line end on standard error.
void reportProblem(const TextOutput& output, std::string_view message);

}  // namespace infero
