// The plain-text listing of the whole model.
#pragma once

#include <cstdint>
#include <string>

namespace infero {

// Builds the listing of the model in memory into listing (CR LF line ends,
// Windows-1252 bytes). 1 when the whole listing was built; 0 with "Buffer too
// small" in errorText when it outgrew the listing buffer.
int16_t buildListing(std::string& listing);

}  // namespace infero
