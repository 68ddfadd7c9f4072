/*
 * Reads the model file and, only once that has succeeded, updates the global model state and
 * resets the trail.
 */
#include <cstring>

#include "cli/commands.h"
#include "engine/trail.h"
#include "kb/model.h"
#include "text/modelfile.h"

namespace infero {

bool loadModel(const Arguments& arguments, const TextOutput& output, ModelTextInfo* info) {
    ModelTextInfo names;
    std::string problem;
    if (!readModelFile(arguments.modelFile, names, problem)) {
        reportProblem(output, problem);
        return false;
    }
    if (info != nullptr) *info = std::move(names);
    modelLoaded = 1;
    modelChanged = 0;
    // A longer name is cut; the last byte is not written and must stay zero.
    std::strncpy(modelFileName, arguments.modelFile.c_str(), sizeof modelFileName - 1);
    resetTrail(TrailStart::ModelNotRunning);
    return true;
}

}  // namespace infero
