// The listing and the export of any model that can be read, with some of its
// texts taken away (the Builder's new records have none). Both must finish
// with one of their documented results, and the export carries its sections.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "kb/blocks.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "reports/cgikb.h"
#include "reports/listing.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// Takes away text i when bit i % 64 of the mask is set.
class TextRemover {
public:
    explicit TextRemover(uint64_t mask) : mask_(mask) {}
    void visit(char*& text) {
        // The index moves on for every text visited, even a null one, so the order of the visits
        // decides which bit belongs to which text. After 64 texts the bits are used again.
        if ((mask_ >> (index_++ % 64) & 1) == 0 || text == nullptr) return;
        freeBlock(text);
        text = nullptr;
    }

private:
    uint64_t mask_;
    unsigned index_ = 0;
};

// Goes through the context, the decisions, the questions with their answers and then the rules.
// Only texts are taken away; the counts and records stay.
void removeTexts(uint64_t mask) {
    TextRemover remover(mask);
    remover.visit(contextText);
    for (int i = 0; i < decisionCount; ++i) remover.visit(decisions[i].text);
    for (int i = 0; i < questionCount; ++i) {
        remover.visit(questions[i].text);
        remover.visit(questions[i].why);
        for (int a = 0; a < questions[i].answerCount; ++a) remover.visit(questions[i].answers[a]);
    }
    for (int i = 0; i < ruleCount; ++i) {
        remover.visit(rules[i].text);
        remover.visit(rules[i].why);
    }
}

void checkListing() {
    std::string listing;
    // Cleared first, so that a message left by an earlier call cannot pass for the reason of this
    // failure.
    errorText[0] = '\0';
    if (buildListing(listing) == 1) return;
    if (std::strcmp(errorText, "Buffer too small") != 0)
        failCheck("listing failed with another message:", errorText);
}

// A section is required only if the model has records of that kind. Its tag carries the count:
// three decisions need "<!DECISIONS3>" and a line end.
void checkExport() {
    const std::string path = scratchPath("export.txt");
    if (exportCgikb(path.c_str()) != 1) failCheck("export to a scratch file failed:", errorText);
    const std::string file = readFile(path);
    const auto has = [&file](const std::string& tag) { return file.find(tag) != std::string::npos; };
    if (decisionCount != 0 && !has("<!DECISIONS" + std::to_string(decisionCount) + ">\r\n"))
        failCheck("export lacks its decisions section");
    if (questionCount != 0 && !has("<!QUESTIONS" + std::to_string(questionCount) + ">\r\n"))
        failCheck("export lacks its questions section");
    if (ruleCount != 0 && !has("<!RULES" + std::to_string(ruleCount) + ">\r\n"))
        failCheck("export lacks its rules section");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initBuffers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader input(data, size);
    uint64_t mask = 0;
    // The first eight bytes make the mask, lowest byte first, so byte 0 governs the context text
    // and the seven texts visited after it. The rest of the input is the file.
    for (int i = 0; i < 8; ++i) mask |= static_cast<uint64_t>(input.byte()) << (8 * i);
    const std::string file = input.rest();
    const std::string path = scratchPath("reports.rkb");
    writeFile(path, reinterpret_cast<const uint8_t*>(file.data()), file.size());
    if (readKnowledgeBase(path.c_str()) != 1) return 0;
    removeTexts(mask);
    checkListing();
    checkExport();
    clearModel();
    return 0;
}
