// Any bytes as a knowledge base file, or as the text form of a model. A model
// the reader accepts turns into text that builds the same file byte for byte;
// text the text reader accepts does the same on its second round.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "text/modeltext.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

std::string fileOfModel(const char* name) {
    const std::string path = scratchPath(name);
    if (path.size() >= sizeof saveFileName) failCheck("scratch path too long for saveFileName");
    std::strcpy(saveFileName, path.c_str());
    if (writeKnowledgeBase() != 1) failCheck("writing a model failed:", errorText);
    return readFile(path);
}

void installText(const std::string& text, const char* what) {
    KnowledgeBase model;
    ModelTextInfo info;
    std::string problem;
    if (!modelFromText(text, "m.txt", model, info, problem)) failCheck(what, problem.c_str());
    installModel(model);
}

// The model in memory goes to text and back and must give the same file.
void checkRoundTrip() {
    const std::string before = fileOfModel("before.rkb");
    installText(modelToText(), "the text of a model was refused:");
    if (fileOfModel("after.rkb") != before) failCheck("the text of a model built another file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        const std::string path = scratchPath("input.rkb");
        writeFile(path, data + 1, size - 1);
        if (readKnowledgeBase(path.c_str()) == 1) checkRoundTrip();
    } else {
        KnowledgeBase model;
        ModelTextInfo info;
        std::string problem;
        if (modelFromText(input, "m.txt", model, info, problem)) {
            installModel(model);
            checkRoundTrip();
        } else if (problem.rfind("m.txt:", 0) != 0) {
            failCheck("a refusal names no line:", problem.c_str());
        }
    }
    clearModel();
    return 0;
}
