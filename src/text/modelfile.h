// A model file on disk, in either form: the .rkb file or the text form.
#pragma once

#include <string>

#include "text/modeltext.h"

namespace infero {

// A file that begins with the .rkb magic's first bytes, or is named *.rkb,
// is read as an .rkb file; any other as the text form. Only when the whole
// file was read is the model in memory replaced. false with the message in
// problem ("FILE:LINE: message" for the text form) and the model untouched.
bool readModelFile(const std::string& fileName, ModelTextInfo& info, std::string& problem);

}  // namespace infero
