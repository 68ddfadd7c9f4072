// A cursor over bytes read from a file: every read says whether the bytes
// were there, so a damaged file can never lead past the end of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace infero {

struct ByteReader {
    const unsigned char* data;
    size_t size;
    size_t position = 0;
};

inline size_t bytesLeft(const ByteReader& reader) {
    return reader.size - reader.position;
}

// Little-endian 16-bit integer; false when fewer than 2 bytes are left.
inline bool readUint16(ByteReader& reader, uint16_t& value) {
    if (bytesLeft(reader) < 2) return false;
    const unsigned char* at = reader.data + reader.position;
    value = static_cast<uint16_t>(at[0] | (at[1] << 8));
    reader.position += 2;
    return true;
}

inline bool skipBytes(ByteReader& reader, size_t count) {
    if (bytesLeft(reader) < count) return false;
    reader.position += count;
    return true;
}

inline bool copyBytes(ByteReader& reader, void* target, size_t count) {
    if (bytesLeft(reader) < count) return false;
    if (count > 0) std::memcpy(target, reader.data + reader.position, count);
    reader.position += count;
    return true;
}

}  // namespace infero
