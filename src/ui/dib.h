// The loader of Windows device-independent bitmap files that the About box
// reads its picture with, and the questions asked of a loaded picture.
// Everything here works on bytes: no display is needed.
#pragma once

#include <QtGui/qrgb.h>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

class QIODevice;

namespace infero {

// A picture as loaded: one block (allocBlock) holding the file's contents
// after its 14-byte file header, that is the picture header, the colour table
// and the pixel bits. A null block means no picture.
struct Picture {
    uint8_t* block = nullptr;
    int32_t size = 0;
};

constexpr int kBitmapFileHeaderSize = 14;
// The largest picture taken: far more than the About box shows (it clips the
// picture at its edges), and little enough that memory for it can be had.
constexpr int32_t kMaxPictureFileSize = 16 * 1024 * 1024;
constexpr int kMaxPictureSide = 2048;
constexpr int kCoreHeaderSize = 12;
constexpr int kReadPieceSize = 32768;

// Reads a picture from the device's current position; the caller opened it.
// Returns a null picture when the data is not a picture this loader accepts,
// among them a file larger than kMaxPictureFileSize.
Picture readPicture(QIODevice& device);
// Opens the file, reads it and closes it again.
Picture loadPicture(const QString& fileName);
void releasePicture(Picture& picture);

// The fields of the picture header. A field that lies beyond the end of the
// block reads as 0, so a truncated header never leads outside the block.
int32_t pictureHeaderSize(const Picture& picture);
bool pictureIsCoreForm(const Picture& picture);
int pictureWidth(const Picture& picture);
int pictureHeight(const Picture& picture);
int pictureBitsPerPixel(const Picture& picture);

// Entries of the colour table, and the bytes one entry takes (3 or 4).
int64_t pictureColourCount(const Picture& picture);
int pictureColourEntrySize(const Picture& picture);
// Where the pixel bits begin in the block: right after the colour table.
int64_t pictureBitsOffset(const Picture& picture);

// One colour per table entry, in table order; empty when the table does not
// fit in the block.
QList<QRgb> picturePalette(const Picture& picture);

// True when the picture can be drawn: a form drawn here, no side larger than
// kMaxPictureSide, and all of its bits inside the block.
bool pictureDrawable(const Picture& picture);

// The picture as drawn at its own width and height, or a null image when it
// is not drawable or the memory for the image is not there.
QImage pictureImage(const Picture& picture);

}  // namespace infero
