/*
 * Loads the model and writes its listing to standard output; when the listing cannot be built,
 * errorText is reported instead and the status is 1.
 */
#include <string>

#include "cli/commands.h"
#include "kb/model.h"
#include "reports/listing.h"

namespace infero {

int runListCommand(const Arguments& arguments, const TextOutput& output) {
    if (!loadModel(arguments, output)) return kExitUnreadableModel;
    std::string listing;
    if (buildListing(listing) == 0) {
        reportProblem(output, errorText);
        return 1;
    }
    output.out(listing);
    return 0;
}

}  // namespace infero
