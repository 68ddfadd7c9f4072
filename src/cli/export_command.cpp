#include "cli/commands.h"
#include "kb/model.h"
#include "reports/cgikb.h"

namespace infero {

// The export file gets the stored bytes, whatever the terminal is given.
int runExportCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    if (exportCgikb(arguments.exportFile.c_str()) == 0) {
        reportProblem(output, errorText);
        return 1;
    }
    return 0;
}

}  // namespace infero
