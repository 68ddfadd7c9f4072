/*
 * Gives the fuzz targets their scratch files, a heap meter, fixed and generated model texts, and
 * one way to fail. InputReader hands out the input front to back, and RuleWriter spends those
 * bytes on grammar choices, so inserting a read anywhere changes the meaning of all the bytes
 * after it. The meter's counters are shared by the whole process, so two measurements cannot
 * overlap.
 */
#include "fuzz_support.h"

#include <sanitizer/allocator_interface.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kb/blocks.h"
#include "kb/model.h"

namespace infero::fuzz {

void failCheck(const char* what, const char* detail) {
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, detail);
    // abort() skips the atexit handlers, so the scratch folder outlives a failed check.
    std::abort();
}

namespace {

std::string scratchFolder;

void removeScratchFolder() {
    // With an error code remove_all reports a failed deletion without throwing, and an exception
    // leaving an exit handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

// A folder of this process's own: a save looks through the folder it writes
// to for leftovers, which must not mean looking through every process's files.
std::string scratchPath(const char* name) {
    // An empty name means the folder has not been made yet, so it is created, and its removal
    // registered, once.
    if (scratchFolder.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        scratchFolder = std::string(base) + "/infero-fuzz-" + std::to_string(getpid());
        // A folder left by an earlier process with the same id is reused.
        if (mkdir(scratchFolder.c_str(), 0700) != 0 && errno != EEXIST)
            failCheck("cannot create", scratchFolder.c_str());
        std::atexit(removeScratchFolder);
    }
    return scratchFolder + "/" + name;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) failCheck("cannot create scratch file", path.c_str());
    // An empty input may come with a null pointer; it skips the write and still leaves an empty
    // file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        failCheck("cannot write scratch file", path.c_str());
    // Buffered bytes may reach the file only on closing, so a failed write can first show here.
    if (std::fclose(file) != 0) failCheck("cannot close scratch file", path.c_str());
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void installSentinelModel() {
    KnowledgeBase model;
    model.contextText = newText("sentinel");
    model.decisionCount = 1;
    model.decisions = static_cast<Decision*>(allocBlock(1, sizeof(Decision)));
    model.decisions[0].text = newText("kept");
    model.questionCount = 1;
    model.questions = static_cast<Question*>(allocBlock(1, sizeof(Question)));
    model.questions[0].text = newText("still here?");
    model.questions[0].answerCount = 1;
    model.questions[0].answers = static_cast<char**>(allocBlock(1, sizeof(char*)));
    model.questions[0].answers[0] = newText("yes");
    model.ruleCount = 1;
    model.rules = static_cast<Rule*>(allocBlock(1, sizeof(Rule)));
    model.rules[0].text = newText("IF q1a1 THEN D1");
    installModel(model);
}

void clearModel() {
    KnowledgeBase model = takeModel();
    releaseModel(model);
}

namespace {

// The hooks run inside the allocator, so they only add and compare.
std::atomic<bool> metering{false};
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> peakBytes{0};

void countAllocation(const volatile void*, size_t size) {
    if (!metering.load(std::memory_order_relaxed)) return;
    // fetch_add returns the total before the addition, so the size is added once more to get the
    // new one.
    const int64_t held = heldBytes.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = peakBytes.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
}

void countRelease(const volatile void* block) {
    if (!metering.load(std::memory_order_relaxed) || block == nullptr) return;
    // Blocks allocated before start() are subtracted too when freed, so the total can fall below
    // zero and has to be signed.
    heldBytes.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(block)));
}

bool installHooks() {
    return __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease) != 0;
}

}  // namespace

void HeapMeter::start() {
    // The hooks are installed once and stay; outside a measurement the metering flag makes them
    // return at once.
    static const bool installed = installHooks();
    if (!installed) failCheck("cannot install the allocation hooks");
    heldBytes = 0;
    peakBytes = 0;
    // Set after both counters are cleared, so that no counted allocation is wiped by the reset.
    metering = true;
}

size_t HeapMeter::stop() {
    metering = false;
    return static_cast<size_t>(peakBytes.load());
}

uint8_t InputReader::byte() {
    return offset_ < size_ ? data_[offset_++] : 0;
}

uint16_t InputReader::word() {
    // Reading the low byte in its own statement fixes the order, which a single expression would
    // leave open. Bytes 0x34, 0x12 give 0x1234.
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
}

std::string InputReader::bytes(size_t n) {
    // With 10 bytes of input and the offset at 7, a request for 5 returns 3.
    const size_t count = std::min(n, size_ > offset_ ? size_ - offset_ : 0);
    std::string result(reinterpret_cast<const char*>(data_ + offset_), count);
    offset_ += count;
    return result;
}

std::string InputReader::rest() {
    return bytes(size_ - std::min(offset_, size_));
}

std::string RuleWriter::rule() {
    const bool capital = input_.byte() & 1;
    std::string text = capital ? "IF " : "if ";
    text += condition(0);
    text += capital ? " THEN " : " then ";
    text += decisionReference();
    return text;
}

std::string RuleWriter::condition(int depth) {
    // From depth 5 on no byte is read and a literal ends the branch. Remainders 0 and 6 both give
    // a literal as well.
    const uint8_t choice = depth >= 5 ? 0 : input_.byte() % 7;
    switch (choice) {
        case 1:
            return "(" + condition(depth + 1) + ")";
        case 2:
            return condition(depth + 1) + word(" and ", " AND ") + condition(depth + 1);
        case 3:
            return condition(depth + 1) + word(" or ", " OR ") + condition(depth + 1);
        case 4:
            return word("not ", "NOT ") + condition(depth + 1);
        case 5:
            return run();
        default:
            return literal();
    }
}

// A long run of one operator: the compiler groups it to the right, so it is
// as deep as it is long.
std::string RuleWriter::run() {
    // Here word() picks the operator rather than the case, once for the whole run of 2 to 41
    // literals.
    const std::string separator = word(" or ", " and ");
    const int length = 2 + input_.byte() % 40;
    std::string text = literal();
    for (int i = 1; i < length; ++i) text += separator + literal();
    return text;
}

std::string RuleWriter::word(const char* small, const char* capital) {
    return input_.byte() & 1 ? capital : small;
}

std::string RuleWriter::number(int count) {
    const uint8_t n = input_.byte();
    if (n == 255) return "?";
    // With a count of 4 the numbers run from 0 to 7, so 0 and 5 to 7 name no record.
    return std::to_string(n % (count + 4));
}

std::string RuleWriter::decisionReference() {
    return word("d", "D") + number(decisions_);
}

std::string RuleWriter::literal() {
    if (input_.byte() & 1) return decisionReference();
    const bool capital = input_.byte() & 1;
    // Answers run from 1 to 5, one more than the four that writeModel gives a question at most.
    return (capital ? "Q" : "q") + number(questions_) + (capital ? "A" : "a") +
           std::to_string(1 + input_.byte() % 5);
}

}  // namespace infero::fuzz
