// The text form of a model: plain lines that can be written by hand, read,
// diffed and kept under version control. docs/model-text.md describes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kb/model.h"

namespace infero {

// The whole model in memory as text. Reading it back gives the same texts
// byte for byte, so the same .rkb file.
std::string modelToText();

// Where a byte of a model text came from in the text form.
struct TextPosition {
    int line;
    int column;  // from 1, in bytes of the line
};

// What the text said beyond the model itself: the short names (empty where
// an item has none, and none at all for a model read from an .rkb file), the
// line of each rule and where each byte of each rule text came from, for
// messages. A list of names may be shorter than the list of items it names:
// the items past its end have no name.
struct ModelTextInfo {
    std::vector<std::string> decisionNames;
    std::vector<std::string> questionNames;
    std::vector<std::vector<std::string>> answerNames;
    std::vector<int> ruleLines;
    std::vector<std::vector<TextPosition>> rulePositions;
};

// Builds a model from its text form, with every reference by name turned
// into a number. true with the model filled (the caller installs or releases
// it); false with "FILE:LINE: message" in problem and nothing allocated.
bool modelFromText(std::string_view text, std::string_view fileName, KnowledgeBase& model,
                   ModelTextInfo& info, std::string& problem);

}  // namespace infero
