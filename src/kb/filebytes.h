// Whole files as bytes: reading one into memory, and replacing one so that
// the old contents survive any failure on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace infero {

// A whole file's bytes, in memory that belongs to the value.
struct FileBytes {
    unsigned char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();
};

// Reads the whole named file, which must be a regular file. A file too large
// for the memory there is is refused. 1 on success; 0 with the message in
// errorText.
int16_t readFileBytes(const char* fileName, FileBytes& bytes);

// Takes a file's new contents piece by piece and hands them to the file in
// large writes. Once a write has failed it takes nothing more.
class FileSink {
public:
    explicit FileSink(int descriptor);
    bool append(const char* data, size_t size);
    bool append(const std::string& text) { return append(text.data(), text.size()); }
    // Writes what is still held; false when any write failed.
    bool flush();

private:
    int descriptor_;
    std::string pending_;
    bool failed_ = false;
};

// Writes the new contents into the sink; false when it could not.
using ContentWriter = std::function<bool(FileSink&)>;

// Puts the contents that writeContents produces in the named file (or in the
// final target of a symbolic link of that name) by writing a temporary file
// created beside it under a name of its own and renaming it over the old one.
// Only a regular file is replaced. The old file keeps its permissions and
// stays byte for byte as it was on any failure, also where no temporary file
// can be made beside it. 1 on success; 0 with the message in errorText.
int16_t replaceFileContents(const char* fileName, const ContentWriter& writeContents);

// Puts contents in the named file (or in the final target of a symbolic link
// of that name) by writing a temporary file beside it and renaming it over the
// old one. The old file keeps its permissions and stays as it was on any
// failure. 1 on success; 0 with the message in errorText.
int16_t replaceFileBytes(const char* fileName, const std::string& contents);

}  // namespace infero
