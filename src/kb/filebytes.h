// Whole files as bytes: reading one into memory, and replacing one so that
// the old contents survive any failure on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace infero {

// Reads the whole named file. 1 on success; 0 with the message in errorText.
int16_t readFileBytes(const char* fileName, std::vector<unsigned char>& bytes);

// Puts contents in the named file (or in the final target of a symbolic link
// of that name) by writing a temporary file beside it and renaming it over the
// old one. The old file keeps its permissions and stays as it was on any
// failure. 1 on success; 0 with the message in errorText.
int16_t replaceFileBytes(const char* fileName, const std::string& contents);

}  // namespace infero
