/*
 * Checks what readKnowledgeBase accepts, what it refuses and with which message. Bytes come from
 * sample files or a FileBuilder, and readBytes passes them through a file in the test's own
 * folder. For refusals a previous model is installed first and its state is compared afterwards,
 * because a failed read must leave the texts, the addresses and the block count as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

using testing::currentState;
using testing::currentTexts;
using testing::dataFile;
using testing::FileBuilder;
using testing::ModelTexts;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// One decision, one question without answers and one rule, all with empty texts.
const ModelTexts kNewModelRead{"", {""}, {{"", "", {}}}, {{"", ""}}};

// A question here is text, why, answers, while the spec given to installTestModel puts the answers
// before the why. The single byte \xe9 is not valid UTF-8, so it only matches if the reader passes
// bytes through unconverted.
const ModelTexts kSmallModel{
    "Which pet suits you?\r\nA short guide for caf\xe9 owners.",
    {"A cat", "A dog"},
    {{"Do you live in a flat?", "Dogs need room.\r\nCats need less.", {"yes", "no"}},
     {"Are you away all day?", "", {"yes", "no", "sometimes"}}},
    {{"IF q1a1 THEN D1", "A flat suits a cat."}, {"IF q1a2 and not q2a1 THEN D2", ""}}};

class ReadKnowledgeBaseTest : public testing::ModelTest {
protected:
    TempDir dir;

    // The same name is used for each call, so a later call in one test overwrites the earlier
    // file.
    int16_t readBytes(const std::string& bytes) {
        writeFile(dir.file("model.rkb"), bytes);
        return readKnowledgeBase(dir.file("model.rkb").c_str());
    }

    // A model for a refused read to leave alone.
    void installPreviousModel() {
        testing::installTestModel({.context = "previous",
                                   .decisions = {"old decision"},
                                   .questions = {{"old question", {"yes", "no"}, "old why"}},
                                   .rules = {{"IF q1a1 THEN D1", "old rule why"}}});
    }

    // Installs the previous model anew for each call, so one case that damages it does not spoil
    // the next. The snapshot has to come after the install and before the read. Its block count
    // also catches blocks that a half-finished read failed to release.
    void expectRefused(const std::string& bytes, const std::string& message) {
        installPreviousModel();
        const testing::ModelState before = currentState();
        EXPECT_EQ(readBytes(bytes), 0);
        EXPECT_EQ(errorText, message);
        EXPECT_TRUE(currentState() == before) << "the model in memory changed";
    }
};

TEST_F(ReadKnowledgeBaseTest, NewModelFileGivesEmptyTextsNotNull) {
    ASSERT_EQ(readKnowledgeBase(dataFile("new_model.rkb").c_str()), 1);
    EXPECT_EQ(currentTexts(), kNewModelRead);
    // A rule read from a file has number 0, whereas createNewModel gives its rule number 1.
    EXPECT_EQ(rules[0].number, 0);
    EXPECT_EQ(rules[0].code, nullptr);
    EXPECT_EQ(decisions[0].value, 0);
    EXPECT_EQ(questions[0].answer, 0);
}

TEST_F(ReadKnowledgeBaseTest, SmallModelFileReadsEveryTextByteForByte) {
    installPreviousModel();
    ASSERT_EQ(readKnowledgeBase(dataFile("small_model.rkb").c_str()), 1);
    EXPECT_EQ(currentTexts(), kSmallModel);
}

TEST_F(ReadKnowledgeBaseTest, ReservedFieldsAreNeverLookedAt) {
    std::string file = readFile(dataFile("new_model.rkb"));
    // The first two bytes of each record. After 10 bytes of magic, 2 of context length and 2 of
    // decision count, the decision starts at 14. Its 4 bytes and the question count lead to 20,
    // and the question's 8 bytes and the rule count lead to 30.
    for (size_t offset : {14, 20, 30}) file.replace(offset, 2, "\xff\xff");
    ASSERT_EQ(readBytes(file), 1);
    EXPECT_EQ(currentTexts(), kNewModelRead);
}

struct LayoutCase {
    const char* name;
    std::string bytes;
    ModelTexts expected;
};

TEST_F(ReadKnowledgeBaseTest, LayoutsThatAreRead) {
    // The longest text accepted; 32668 is refused below. With 99 characters of growth and a
    // terminator it comes to 32767, the largest int16_t.
    const std::string longest(32667, 'x');
    // A zero count is followed directly by the next section, with no filler record. In the zero
    // byte case the length is 5, so all five bytes are consumed and the decision count is found
    // after "cd", though the text reads as "ab". That string needs its explicit length, or the
    // literal itself would stop at the zero.
    const LayoutCase cases[] = {
        {"no decisions: the question count follows at once",
         FileBuilder().text("c").u16(0).u16(1).u16(0).text("q").text("w").u16(0).u16(0).bytes,
         {"c", {}, {{"q", "w", {}}}, {}}},
        {"no answers: the next question follows at once",
         FileBuilder()
             .text("")
             .u16(0)
             .u16(2)
             .u16(7)
             .text("q1")
             .text("")
             .u16(0)
             .u16(7)
             .text("q2")
             .text("")
             .u16(1)
             .text("a")
             .u16(1)
             .u16(7)
             .text("r")
             .text("")
             .bytes,
         {"", {}, {{"q1", "", {}}, {"q2", "", {"a"}}}, {{"r", ""}}}},
        {"bytes after the last rule are left alone",
         FileBuilder().text("").u16(0).u16(0).u16(0).raw("junk after the end").bytes,
         {"", {}, {}, {}}},
        {"a zero byte ends the text where it stands",
         FileBuilder().text(std::string("ab\0cd", 5)).u16(1).u16(0).text("d").u16(0).u16(0).bytes,
         {"ab", {"d"}, {}, {}}},
        {"a text of the greatest length",
         FileBuilder().text(longest).u16(0).u16(0).u16(0).bytes,
         {longest, {}, {}, {}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(readBytes(c.bytes), 1) << errorText;
        // EXPECT_TRUE keeps a mismatch from printing a text of 32667 letters.
        EXPECT_TRUE(currentTexts() == c.expected);
    }
}

TEST_F(ReadKnowledgeBaseTest, TextsCanGrowInPlaceAfterReading) {
    ASSERT_EQ(readKnowledgeBase(dataFile("small_model.rkb").c_str()), 1);
    char* text = rules[0].text;
    // Overwrites the terminator and writes no new one, so strlen stops at 15 + 99 = 114 only if
    // the spare bytes behind the text are zero.
    std::memset(text + std::strlen(text), 'x', 99);
    EXPECT_EQ(std::strlen(text), std::strlen("IF q1a1 THEN D1") + 99);
}

struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* message;
};

TEST_F(ReadKnowledgeBaseTest, DamagedFilesAreRefusedAndTheModelStays) {
    // Each case must give its own message, so the order of the reader's checks matters as well as
    // the refusal.
    const char* notInfero = "This is not a infero file!";
    const char* endsEarly = "The file ends too early!";
    const char* negative = "The file holds a negative count!";
    const char* tooLong = "A text in the file is too long!";
    // One character over the longest text that is read.
    const std::string tooLongText(32668, 'x');
    // Counts are signed 16-bit values: 0xFFFF is -1, 0x8000 is -32768 and 0xFFFE is -2. A text
    // length of 0xFFFF is too long rather than negative, and is reported so even with three bytes
    // behind it, while a length of 100 with three bytes ends too early. The 100 zero bytes after
    // the huge question count hold twelve empty questions of 8 bytes and half of another.
    const RefusedCase cases[] = {
        {"empty file", "", notInfero},
        {"shorter than the magic", "DXAQINFER", notInfero},
        {"another type word", "DXAQOTHERS" + FileBuilder().text("").u16(0).u16(0).u16(0).bytes.substr(10),
         notInfero},
        {"magic only", "DXAQINFERO", endsEarly},
        {"negative decision count", FileBuilder().text("").u16(0xFFFF).bytes, negative},
        {"negative question count", FileBuilder().text("").u16(0).u16(0x8000).bytes, negative},
        {"negative answer count",
         FileBuilder().text("").u16(0).u16(1).u16(0).text("").text("").u16(0xFFFE).bytes, negative},
        {"negative rule count", FileBuilder().text("").u16(0).u16(0).u16(0xFFFF).bytes, negative},
        {"text longer than a block may be", FileBuilder().text(tooLongText).u16(0).u16(0).u16(0).bytes,
         tooLong},
        {"huge length, little data", FileBuilder().u16(0xFFFF).raw("abc").bytes, tooLong},
        {"length past the end", FileBuilder().u16(100).raw("abc").bytes, endsEarly},
        {"huge decision count", FileBuilder().text("").u16(32767).u16(0).u16(0).bytes, endsEarly},
        {"huge question count", FileBuilder().text("").u16(0).u16(32767).raw(std::string(100, '\0')).bytes,
         endsEarly},
        {"huge answer count",
         FileBuilder().text("").u16(0).u16(1).u16(0).text("").text("").u16(32767).u16(0).u16(0).bytes,
         endsEarly},
        {"huge rule count", FileBuilder().text("").u16(0).u16(0).u16(32767).raw("\0\0\0\0\0").bytes,
         endsEarly},
        {"rules section missing", FileBuilder().text("").u16(0).u16(0).bytes, endsEarly},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.bytes, c.message);
    }
}

TEST_F(ReadKnowledgeBaseTest, FileCutAtAnyByteIsRefused) {
    const std::string file = readFile(dataFile("small_model.rkb"));
    // Stops one short of the full size, since the whole file is valid. Below 10 bytes the magic
    // itself is incomplete; from 10 on some later field is missing or cut.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        expectRefused(file.substr(0, length),
                      length < 10 ? "This is not a infero file!" : "The file ends too early!");
    }
}

// Mostly small values, so that the reader gets past the first fields and
// meets damage deep in the file as well as at its start.
std::string randomBody(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 80);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string body(static_cast<size_t>(length(random)), '\0');
    for (char& c : body) {
        const int roll = byte(random);
        // A roll below 160 gives 0, five times in eight. Rolls 160 to 219 give 0 to 3, so 161
        // gives 1. The remaining 36 of 256 draw a fresh byte of any value.
        c = static_cast<char>(roll < 160 ? 0 : roll < 220 ? roll % 4 : byte(random));
    }
    return body;
}

TEST_F(ReadKnowledgeBaseTest, RandomBytesAfterTheMagicNeverHurt) {
    // The fixed seed repeats the same engine output on every run, so a failing round can be met
    // again with the same standard library.
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        installPreviousModel();
        const testing::ModelState before = currentState();
        const std::string body = randomBody(random);
        if (readBytes("DXAQINFERO" + body) == 1) {
            // What was read must be a model the other parts can walk.
            EXPECT_GE(decisionCount, 0);
            EXPECT_GE(questionCount, 0);
            EXPECT_GE(ruleCount, 0);
            currentTexts();
            continue;
        }
        ++refused;
        EXPECT_GT(std::strlen(errorText), 0u);
        EXPECT_TRUE(currentState() == before) << "round " << round;
    }
    // Without a single refusal the checks above on the kept model would never have run.
    EXPECT_GT(refused, 0);
}

// A missing name, a folder and a device must all give the same message. On Linux a folder can be
// opened for reading, so a successful open alone does not prove there is a file to read.
TEST_F(ReadKnowledgeBaseTest, FileThatCannotBeOpened) {
    // /dev/zero would never end if devices were read like files.
    for (const std::string& path : {dir.file("missing.rkb"), dir.path, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        installPreviousModel();
        const testing::ModelState before = currentState();
        EXPECT_EQ(readKnowledgeBase(path.c_str()), 0);
        EXPECT_STREQ(errorText, "Could not open file!");
        EXPECT_TRUE(currentState() == before);
    }
}

}  // namespace
}  // namespace infero
