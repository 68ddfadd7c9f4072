// Any bytes as the About box's picture file. The loader either refuses them
// or gives a block no larger than the file; every question asked of the
// picture stays inside that block, and the heap a picture costs stays in
// proportion to the file.
#include <QBuffer>
#include <QByteArray>
#include <QString>

#include "fuzz_support.h"
#include "ui/dib.h"

using namespace infero;
using namespace infero::fuzz;

namespace {

// Drawing may widen one bit of the file to a 32-bit pixel.
size_t heapAllowance(size_t fileSize) {
    return 64 * fileSize + 1024 * 1024;
}

void askEverything(const Picture& picture, size_t fileSize) {
    if (picture.block == nullptr) return;
    if (picture.size < 0 || static_cast<size_t>(picture.size) + kBitmapFileHeaderSize > fileSize)
        failCheck("picture block larger than the file");
    const int32_t headerSize = pictureHeaderSize(picture);
    if (headerSize != kCoreHeaderSize && headerSize < 16) failCheck("picture with a refused header size");
    const int entrySize = pictureColourEntrySize(picture);
    if (entrySize != 3 && entrySize != 4) failCheck("colour entry of another size");
    const QList<QRgb> palette = picturePalette(picture);
    if (!palette.isEmpty() && palette.size() != pictureColourCount(picture))
        failCheck("palette and colour count differ");
    const QImage image = pictureImage(picture);
    if (image.isNull()) return;
    if (image.width() != pictureWidth(picture) || image.height() != std::abs(pictureHeight(picture)))
        failCheck("drawn picture of another size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    HeapMeter meter;
    meter.start();
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        Picture picture = readPicture(buffer);
        askEverything(picture, size);
        releasePicture(picture);
    }
    if (meter.stop() > heapAllowance(size)) failCheck("picture held heap out of proportion to the file");

    const std::string path = scratchPath("sleuth.bmp");
    writeFile(path, data, size);
    Picture fromFile = loadPicture(QString::fromStdString(path));
    askEverything(fromFile, size);
    releasePicture(fromFile);
    return 0;
}
