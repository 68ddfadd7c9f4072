// Reading a model of many answers costs a small multiple of its file in
// either form: infero-cli checks one under an address-space limit that a
// copy of every answer, or a name kept for each, would not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cli/cli_test.h"
#include "support/sanitizer.h"

namespace infero::testing {
namespace {

constexpr int kMostAnswers = 32767;
constexpr rlim_t kMiB = 1024 * 1024;

void appendUint16(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void appendText(std::string& bytes, const std::string& text) {
    appendUint16(bytes, static_cast<uint16_t>(text.size()));
    bytes += text;
}

// Questions with the most answers there may be, every answer empty: 64 kB a question.
std::string manyEmptyAnswersRkb(int questionCount) {
    std::string bytes = "DXAQINFERO";
    appendText(bytes, "context");
    appendUint16(bytes, 0);
    appendUint16(bytes, static_cast<uint16_t>(questionCount));
    for (int q = 0; q < questionCount; ++q) {
        appendUint16(bytes, 0);
        appendText(bytes, "Q");
        appendText(bytes, "");
        appendUint16(bytes, kMostAnswers);
        for (int a = 0; a < kMostAnswers; ++a) appendText(bytes, "");
    }
    appendUint16(bytes, 0);
    return bytes;
}

// The same in the text form, eight bytes an answer: 256 kB a question.
std::string manyEmptyAnswersText(int questionCount) {
    std::string text = "context: c\n";
    for (int q = 0; q < questionCount; ++q) {
        text += "question: Q\n";
        for (int a = 0; a < kMostAnswers; ++a) text += "answer:\n";
    }
    return text;
}

class ReadMemoryTest : public CliTest {
protected:
    void SetUp() override {
        if (kAddressSanitized)
            GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
        CliTest::SetUp();
    }
};

// Each file reads in about 35 MB; 64 MiB leaves room for nothing like a
// second copy of its answers.
TEST_F(ReadMemoryTest, ManyAnswersAreCheckedUnderATightLimit) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"answers.rkb", manyEmptyAnswersRkb(100)}, Case{"answers.txt", manyEmptyAnswersText(20)}}) {
        SCOPED_TRACE(c.name);
        writeFileBytes(folder / c.name, c.bytes);
        const CliRun run = runCli({"check", (folder / c.name).string()}, "", nullptr, 64 * kMiB);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
}

}  // namespace
}  // namespace infero::testing
