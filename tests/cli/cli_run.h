// Runs the built infero-cli as a user would: with input through a pipe, or on
// a terminal of its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace infero::testing {

struct CliRun {
    int status;  // the exit status; 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

// Runs infero-cli with the arguments, input written to its standard input
// through a pipe, and waits for it to end. Standard output goes to outputPath
// when one is given (out then stays empty). An address-space limit other than
// 0 is set for the program alone (RLIMIT_AS).
CliRun runCli(const std::vector<std::string>& arguments, const std::string& input = "",
              const char* outputPath = nullptr, rlim_t addressSpaceLimit = 0);

// infero-cli on a pseudo-terminal: its standard input, output and error.
class TerminalSession {
public:
    explicit TerminalSession(const std::vector<std::string>& arguments);
    ~TerminalSession();

    // Reads what the program writes until the transcript holds text; false
    // when the program ends or stays silent for ten seconds first.
    bool waitFor(const std::string& text);
    void type(const std::string& line);
    // Reads to the end of the output and gives the exit status.
    int finish();

    const std::string& transcript() const { return transcript_; }

private:
    bool readSome();

    int master_ = -1;
    pid_t child_ = -1;
    std::string transcript_;
};

}  // namespace infero::testing
