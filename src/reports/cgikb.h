// The CGIKB export: the model as tagged text.
#pragma once

#include <cstdint>

namespace infero {

// Writes the model in memory to the named file. 1 when written and closed;
// 0 with the message in errorText.
int16_t exportCgikb(const char* fileName);

}  // namespace infero
