/*
 * Starts the program as a child process and brings back its output and exit status. runCli does
 * this in one go: input through a pipe, output caught in files. TerminalSession keeps the child on
 * a pseudo-terminal for a dialogue of waitFor and type, closed by finish. Both start it through
 * execCli and collect it through statusOf; setup errors in the parent are thrown.
 */
#include "cli/cli_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace infero::testing {

namespace {

// The pointers lead into the caller's strings, which must outlive the result. execv needs the null
// at the end.
std::vector<char*> argvOf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(INFERO_CLI));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void execCli(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argvOf(arguments);
    execv(INFERO_CLI, argv.data());
    // Reached only if execv fails. _Exit skips the exit handlers and buffers copied from the test
    // process.
    std::_Exit(127);
}

int statusOf(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string contentsOf(std::FILE* file) {
    std::string text;
    // The child wrote through the same file offset, which now stands at the end.
    std::rewind(file);
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
    return text;
}

}  // namespace

CliRun runCli(const std::vector<std::string>& arguments, const std::string& input, const char* outputPath,
              rlim_t addressSpaceLimit) {
    // Writing to a child that has already ended then fails with an error instead of killing the
    // test process.
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* out = outputPath != nullptr ? std::fopen(outputPath, "w") : std::tmpfile();
    std::FILE* err = std::tmpfile();
    int toChild[2];
    if (out == nullptr || err == nullptr || pipe(toChild) != 0) throw std::runtime_error("no pipe or files");
    const pid_t child = fork();
    if (child == 0) {
        dup2(toChild[0], 0);
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        close(toChild[0]);
        // With its own copy of the write end open, the child would never see the end of its input.
        close(toChild[1]);
        const rlimit limit{addressSpaceLimit, addressSpaceLimit};
        // Set after the fork, so the test process keeps its own limit.
        if (addressSpaceLimit != 0 && setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(126);
        execCli(arguments);
    }
    close(toChild[0]);
    for (size_t written = 0; written < input.size();) {
        const ssize_t n = write(toChild[1], input.data() + written, input.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Ends the child's input. It must come before the wait, or a child reading to the end would
    // never exit.
    close(toChild[1]);
    const int status = statusOf(child);
    std::string written = outputPath != nullptr ? "" : contentsOf(out);
    if (outputPath != nullptr) std::fclose(out);
    return {status, written, contentsOf(err)};
}

TerminalSession::TerminalSession(const std::vector<std::string>& arguments) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("no terminal");
    const std::string slaveName = ptsname(master_);
    child_ = fork();
    if (child_ == 0) {
        // A new session has no terminal yet, so the slave opened next can become its controlling
        // one.
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(slave);
        close(master_);
        execCli(arguments);
    }
}

TerminalSession::~TerminalSession() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        statusOf(child_);
    }
    if (master_ >= 0) close(master_);
}

bool TerminalSession::readSome() {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) return false;
    char chunk[4096];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got <= 0) return false;  // the terminal reports an error once the program is gone
    transcript_.append(chunk, static_cast<size_t>(got));
    return true;
}

bool TerminalSession::waitFor(const std::string& text) {
    // Searches from the start of the transcript, so text seen earlier is found at once.
    while (transcript_.find(text) == std::string::npos)
        if (!readSome()) return false;
    return true;
}

void TerminalSession::type(const std::string& line) {
    const std::string typed = line + "\n";
    if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        throw std::runtime_error("typing failed");
}

int TerminalSession::finish() {
    while (readSome()) {
    }
    const int status = statusOf(child_);
    // Keeps the destructor from killing and awaiting a process that is already collected.
    child_ = -1;
    return status;
}

}  // namespace infero::testing
