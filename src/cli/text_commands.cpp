// to-text and from-text: the model between its .rkb file and its text form.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "text/modelfile.h"
#include "text/modeltext.h"

namespace infero {

// The text form is UTF-8 already, so it is written as it is.
int runToTextCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    const std::string text = modelToText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Errors in the text read FILE:LINE: message, as a compiler's do.
int runFromTextCommand(const Arguments& arguments, const TextOutput& output) {
    ModelTextInfo info;
    std::string problem;
    if (!readModelFile(arguments.modelFile, info, problem)) {
        output.err(problem + "\n");
        return 1;
    }
    if (arguments.exportFile.size() >= sizeof saveFileName) {
        reportProblem(output, "The file name is too long: " + arguments.exportFile);
        return 1;
    }
    std::strcpy(saveFileName, arguments.exportFile.c_str());
    if (writeKnowledgeBase() == 0) {
        reportProblem(output, arguments.exportFile + ": " + errorText);
        return 1;
    }
    return 0;
}

}  // namespace infero
