// Compiling every rule of the model before a consultation.
#pragma once

#include <cstdint>

namespace infero {

// Compiles the rules first to last and stops at the first that does not
// compile: its index (from 0), with the compiler's message in errorText.
// -1 when every rule compiled.
int16_t compileAllRules();

}  // namespace infero
