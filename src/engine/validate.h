// The checks a model passes before it is consulted.
#pragma once

#include <cstdint>

namespace infero {

// Numbers the rules, checks every THEN decision, direct circular arguments
// and decisions that no rule concludes; on success resets the working fields
// and creates ruleStack. RESULT_OK or the failure's code, its message in errorText.
int16_t validateModel();

}  // namespace infero
