/*
 * Reads Windows bitmap files into a single memory block and turns them into a QImage. The block
 * holds everything after the file header, and the accessors decode each field from it when asked,
 * so nothing is stored twice. readPicture bounds the size before it allocates, and pictureDrawable
 * proves that table and pixels lie inside the block, which lets pictureImage index without further
 * checks. A picture keeps its block until releasePicture is called.
 */
#include "ui/dib.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cstdlib>

#include "kb/blocks.h"

namespace infero {

namespace {

// Offsets of the fields used, counted from the start of the picture header.
constexpr int kHeaderSizeField = 0;
// Both forms have the width here, but it takes two bytes in the core form and four in the info
// form, which shifts the fields after it.
constexpr int kWidthField = 4;
constexpr int kCoreHeightField = 6;
constexpr int kInfoHeightField = 8;
constexpr int kCoreBitsPerPixelField = 10;
constexpr int kInfoBitsPerPixelField = 14;
constexpr int kInfoCompressionField = 16;
constexpr int kInfoColoursUsedField = 32;
// The least header lengths that contain the two optional fields: 32 + 4 and 16 + 4 bytes. In a
// shorter header those offsets already lie in the colour table.
constexpr int kInfoHeaderWithColoursUsed = 36;
constexpr int kInfoHeaderWithCompression = 20;

constexpr int kCoreEntrySize = 3;
constexpr int kInfoEntrySize = 4;

// Goes from the last byte down, so the bytes 36 04 (hex) give 0x0436 = 1078. At most four bytes
// fit.
uint32_t readLittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Fields beyond the block read as 0, so the accessors can be called on an empty picture too.
uint32_t field(const Picture& picture, int offset, int count) {
    if (picture.block == nullptr || offset + count > picture.size) return 0;
    return readLittleEndian(picture.block + offset, count);
}

// 16 bytes reach just past the info form's bits per pixel (offset 14, two bytes). A size field too
// big for int32_t has turned negative and is refused. A header longer than the block passes here,
// but pictureDrawable turns it down.
bool headerSizeAccepted(int32_t headerSize) {
    return headerSize == kCoreHeaderSize || headerSize >= 16;
}

// The file header's size field, checked before any memory is taken for it: a
// damaged header must not be able to ask for more than the file holds.
bool fileSizeAccepted(uint32_t fileSize, const QIODevice& device) {
    if (fileSize <= static_cast<uint32_t>(kBitmapFileHeaderSize)) return false;
    if (fileSize > static_cast<uint32_t>(kMaxPictureFileSize)) return false;
    // A sequential device cannot tell its size, so only the maximum limits it, and readAll notices
    // when data runs out.
    if (device.isSequential()) return true;
    // The position is already past the file header, so only the rest is compared. Extra bytes at
    // the end of the file are allowed.
    return fileSize - kBitmapFileHeaderSize <= device.size() - device.pos();
}

bool readAll(QIODevice& device, uint8_t* block, int32_t size) {
    for (int32_t done = 0; done < size;) {
        const int32_t piece = std::min(size - done, kReadPieceSize);
        if (device.read(reinterpret_cast<char*>(block) + done, piece) != piece) return false;
        done += piece;
    }
    return true;
}

// Entries are stored blue, green, red. The caller must have checked that the table lies inside the
// block, as picturePalette does.
QRgb tableColour(const Picture& picture, int64_t entry) {
    const uint8_t* colour =
        picture.block + pictureHeaderSize(picture) + entry * pictureColourEntrySize(picture);
    return qRgb(colour[2], colour[1], colour[0]);
}

// Exactly the depths pixelColour can decode.
bool drawableDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24;
}

bool compressed(const Picture& picture) {
    if (pictureIsCoreForm(picture)) return false;
    if (pictureHeaderSize(picture) < kInfoHeaderWithCompression) return false;
    return field(picture, kInfoCompressionField, 4) != 0;
}

// Scan lines are padded to a multiple of four bytes.
int64_t scanLineBytes(int width, int bitsPerPixel) {
    // 5 pixels of 24 bits are 120 bits: (120 + 31) / 32 * 4 = 16 bytes, one of them padding.
    return (static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

QRgb pixelColour(const uint8_t* line, int x, int bitsPerPixel, const QList<QRgb>& palette) {
    if (bitsPerPixel == 24) return qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
    const int perByte = 8 / bitsPerPixel;
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives shift 4 and x = 3 gives
    // shift 0, both in byte 1.
    const int shift = 8 - bitsPerPixel * (x % perByte + 1);
    const int index = (line[x / perByte] >> shift) & ((1 << bitsPerPixel) - 1);
    // An index past a short colour table has no colour of its own.
    return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
}

}  // namespace

Picture readPicture(QIODevice& device) {
    uint8_t fileHeader[kBitmapFileHeaderSize];
    if (device.read(reinterpret_cast<char*>(fileHeader), kBitmapFileHeaderSize) != kBitmapFileHeaderSize)
        return {};
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return {};
    const uint32_t fileSize = readLittleEndian(fileHeader + 2, 4);
    if (!fileSizeAccepted(fileSize, device)) return {};

    Picture picture;
    picture.size = static_cast<int32_t>(fileSize) - kBitmapFileHeaderSize;
    picture.block = static_cast<uint8_t*>(allocBlock(picture.size, 1));
    // The header size is looked at only once the block is full. Either failure frees the block and
    // leaves the empty picture to return.
    if (!readAll(device, picture.block, picture.size) || !headerSizeAccepted(pictureHeaderSize(picture)))
        releasePicture(picture);
    return picture;
}

Picture loadPicture(const QString& fileName) {
    // A pipe or a device of that name would hold start-up until something
    // wrote to it, or never end.
    if (!QFileInfo(fileName).isFile()) return {};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return readPicture(file);
}

// Also resets the picture, so a second call finds no block and does nothing.
void releasePicture(Picture& picture) {
    if (picture.block != nullptr) freeBlock(picture.block);
    picture = {};
}

int32_t pictureHeaderSize(const Picture& picture) {
    return static_cast<int32_t>(field(picture, kHeaderSizeField, 4));
}

bool pictureIsCoreForm(const Picture& picture) {
    return pictureHeaderSize(picture) == kCoreHeaderSize;
}

int pictureWidth(const Picture& picture) {
    return static_cast<int>(field(picture, kWidthField, 2));
}

int pictureHeight(const Picture& picture) {
    if (pictureIsCoreForm(picture)) return static_cast<int>(field(picture, kCoreHeightField, 2));
    // The info form's height is signed: a negative one stores the top scan line first.
    return static_cast<int16_t>(field(picture, kInfoHeightField, 2));
}

int pictureBitsPerPixel(const Picture& picture) {
    const int offset = pictureIsCoreForm(picture) ? kCoreBitsPerPixelField : kInfoBitsPerPixelField;
    return static_cast<int>(field(picture, offset, 2));
}

// 64 bits wide because the count comes from the file and is later multiplied by the entry size.
int64_t pictureColourCount(const Picture& picture) {
    if (!pictureIsCoreForm(picture) && pictureHeaderSize(picture) >= kInfoHeaderWithColoursUsed) {
        const uint32_t coloursUsed = field(picture, kInfoColoursUsedField, 4);
        // Holds for 24-bit pictures as well: their pixels need no table, but one that is present
        // still moves the pixels back.
        if (coloursUsed != 0) return coloursUsed;
    }
    // Pixels of 24 bits and more carry their colour themselves.
    const int bitsPerPixel = pictureBitsPerPixel(picture);
    if (bitsPerPixel >= 24) return 0;
    // A count of 0 means a full table: 256 colours at 8 bits.
    return int64_t{1} << bitsPerPixel;
}

int pictureColourEntrySize(const Picture& picture) {
    return pictureIsCoreForm(picture) ? kCoreEntrySize : kInfoEntrySize;
}

// The pixels are taken to follow the colour table directly: a 40-byte header with 256 entries of 4
// bytes puts them at 1064.
int64_t pictureBitsOffset(const Picture& picture) {
    return pictureHeaderSize(picture) + pictureColourCount(picture) * pictureColourEntrySize(picture);
}

QList<QRgb> picturePalette(const Picture& picture) {
    QList<QRgb> palette;
    // Besides keeping the reads inside the block, this bounds the count before memory is reserved
    // for it.
    if (picture.block == nullptr || pictureBitsOffset(picture) > picture.size) return palette;
    const int64_t count = pictureColourCount(picture);
    palette.reserve(count);
    for (int64_t entry = 0; entry < count; ++entry) palette.append(tableColour(picture, entry));
    return palette;
}

bool pictureDrawable(const Picture& picture) {
    const int bitsPerPixel = pictureBitsPerPixel(picture);
    if (picture.block == nullptr || !drawableDepth(bitsPerPixel) || compressed(picture)) return false;
    const int width = pictureWidth(picture);
    const int lines = std::abs(pictureHeight(picture));
    if (width == 0 || lines == 0 || width > kMaxPictureSide || lines > kMaxPictureSide) return false;
    // The last scan line must end inside the block; pictureImage relies on this for every line it
    // reads.
    return pictureBitsOffset(picture) + scanLineBytes(width, bitsPerPixel) * lines <= picture.size;
}

QImage pictureImage(const Picture& picture) {
    if (!pictureDrawable(picture)) return {};
    const int bitsPerPixel = pictureBitsPerPixel(picture);
    const int width = pictureWidth(picture);
    const int height = pictureHeight(picture);
    const int lines = std::abs(height);
    const int64_t lineBytes = scanLineBytes(width, bitsPerPixel);
    const int64_t bitsOffset = pictureBitsOffset(picture);

    const QList<QRgb> palette = picturePalette(picture);
    QImage image(width, lines, QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (int stored = 0; stored < lines; ++stored) {
        const uint8_t* line = picture.block + bitsOffset + stored * lineBytes;
        // With a height of 3 the first stored line goes to row 2; with -3 it goes to row 0.
        const int y = height > 0 ? lines - 1 - stored : stored;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = pixelColour(line, x, bitsPerPixel, palette);
    }
    return image;
}

}  // namespace infero
