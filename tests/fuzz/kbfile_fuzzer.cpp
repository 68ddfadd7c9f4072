// Any bytes as a knowledge base file. A file that is refused leaves the model
// in memory as it was; a file that is read costs heap in proportion to its
// size, and writing the model back and reading it again gives the same model.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "kb/kbfile.h"
#include "kb/model.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// Heap a read may hold at its peak: the records and text blocks are a small
// multiple of the bytes that describe them (empty texts share one, only rule
// texts get spare bytes), plus the file buffers.
size_t heapAllowance(size_t fileSize) {
    return 16 * fileSize + 128 * 1024;
}

void checkRefusal(const ModelTexts& before) {
    if (errorText[0] == '\0') failCheck("a refused file left no message");
    if (std::strlen(errorText) >= kErrorTextSize) failCheck("message overruns errorText");
    if (!(currentTexts() == before)) failCheck("a refused file changed the model in memory");
}

void checkNoNullTexts(const ModelTexts& image) {
    bool allTexts = image.context.has_value();
    for (const Text& text : image.decisions) allTexts = allTexts && text.has_value();
    for (const QuestionTexts& q : image.questions) {
        allTexts = allTexts && q.text && q.why;
        for (const Text& answer : q.answers) allTexts = allTexts && answer.has_value();
    }
    for (const RuleTexts& r : image.rules) allTexts = allTexts && r.text && r.why;
    if (!allTexts) failCheck("a text read from a file is null");
}

void writeModelTo(const std::string& path) {
    if (path.size() >= sizeof saveFileName) failCheck("scratch path too long for saveFileName");
    std::strcpy(saveFileName, path.c_str());
    if (writeKnowledgeBase() != 1) failCheck("writing back a model that was read failed:", errorText);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = scratchPath("input.rkb");
    const std::string first = scratchPath("first.rkb");
    const std::string second = scratchPath("second.rkb");
    writeFile(input, data, size);

    installSentinelModel();
    const ModelTexts sentinel = currentTexts();
    errorText[0] = '\0';
    HeapMeter meter;
    meter.start();
    const int16_t read = readKnowledgeBase(input.c_str());
    const size_t peak = meter.stop();
    if (peak > heapAllowance(size)) failCheck("reading held heap out of proportion to the file");
    if (read != 1) {
        checkRefusal(sentinel);
        clearModel();
        return 0;
    }

    const ModelTexts model = currentTexts();
    checkNoNullTexts(model);
    writeModelTo(first);
    if (currentTexts() != model) failCheck("writing changed the model in memory");
    installSentinelModel();
    if (readKnowledgeBase(first.c_str()) != 1) failCheck("a file the writer wrote was refused:", errorText);
    if (currentTexts() != model) failCheck("write and read again gave another model");
    writeModelTo(second);
    if (readFile(first) != readFile(second)) failCheck("writing the same model twice gave other bytes");
    clearModel();
    return 0;
}
