#include "text/modelfile.h"

#include <algorithm>

#include "kb/filebytes.h"
#include "kb/kbfile.h"
#include "kb/model.h"

namespace infero {

namespace {

bool looksLikeRkb(const std::string& fileName, const FileBytes& bytes) {
    static const char kMagicStart[] = "DXAQ";
    if (bytes.size >= 4 && std::equal(kMagicStart, kMagicStart + 4, bytes.data)) return true;
    return fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".rkb") == 0;
}

}  // namespace

bool readModelFile(const std::string& fileName, ModelTextInfo& info, std::string& problem) {
    FileBytes bytes;
    if (readFileBytes(fileName.c_str(), bytes) == 0) {
        problem = errorText;
        return false;
    }
    // An .rkb file names nothing, so it leaves the names empty: a name per
    // answer would cost more than the model itself on a file of many answers.
    if (looksLikeRkb(fileName, bytes)) {
        if (readKnowledgeBaseBytes(bytes.data, bytes.size) == 0) {
            problem = errorText;
            return false;
        }
        info = ModelTextInfo{};
        return true;
    }
    KnowledgeBase model;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data), bytes.size);
    if (!modelFromText(text, fileName, model, info, problem)) return false;
    installModel(model);
    return true;
}

}  // namespace infero
