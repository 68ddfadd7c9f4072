#include <cstring>

#include "cli/commands.h"
#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"

namespace infero {

bool loadModel(const Arguments& arguments, const TextOutput& output) {
    if (readKnowledgeBase(arguments.modelFile.c_str()) == 0) {
        reportProblem(output, errorText);
        return false;
    }
    modelLoaded = 1;
    modelChanged = 0;
    std::strncpy(modelFileName, arguments.modelFile.c_str(), sizeof modelFileName - 1);
    replaceTrail("The model is not running yet.", 100);
    return true;
}

}  // namespace infero
