/*
 * Builds BMP files byte by byte and checks how they are read into a memory block, described and
 * drawn, or refused. A Layout goes through pictureHeader and bitmapFile to become file bytes,
 * which readBytes feeds to the reader from memory; the tests that need a real path write or name a
 * file and use loadPicture. The fixture's one Picture owns a block, so a test must release it
 * before reading the next. Tests of refused input compare blockCount before and after, which shows
 * a block that was taken and not given back.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include "kb/blocks.h"
#include "ui/dib.h"

namespace infero {
namespace {

// The defaults need 72 bytes after the header: a table of 16 colours at 4 bytes is 64, and two
// lines of 2 pixels at 4 bits are padded to 4 bytes each. Tests that pass {} rely on that sum.
struct Layout {
    int headerSize = 40;
    int width = 2;
    int height = 2;
    int bitsPerPixel = 4;
    uint32_t coloursUsed = 0;
};

// Writes only what fits, so that headers too short for a field can be made.
void putLittleEndian(QByteArray& bytes, int offset, uint32_t value, int count) {
    // A field that would cross the end is dropped whole. With a 16-byte header the colour count at
    // offset 32 is left out; with 36 bytes it just fits, as 32 + 4 = 36.
    if (offset + count > bytes.size()) return;
    for (int i = 0; i < count; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

QByteArray pictureHeader(const Layout& layout) {
    QByteArray header(layout.headerSize, '\0');
    putLittleEndian(header, 0, layout.headerSize, 4);
    // The 12-byte form has 16-bit width and height and no colour count, so coloursUsed is ignored
    // here.
    if (layout.headerSize == 12) {
        putLittleEndian(header, 4, layout.width, 2);
        putLittleEndian(header, 6, layout.height, 2);
        putLittleEndian(header, 8, 1, 2);
        putLittleEndian(header, 10, layout.bitsPerPixel, 2);
        return header;
    }
    putLittleEndian(header, 4, layout.width, 4);
    // A negative height is stored in two's complement, so -2 becomes the bytes fe ff ff ff. The
    // reader takes the sign as the order of the lines.
    putLittleEndian(header, 8, static_cast<uint32_t>(layout.height), 4);
    putLittleEndian(header, 12, 1, 2);
    putLittleEndian(header, 14, layout.bitsPerPixel, 2);
    putLittleEndian(header, 32, layout.coloursUsed, 4);
    return header;
}

// A whole file: file header, picture header, colour table and bits. The
// file size field is the true size unless one is given.
QByteArray bitmapFile(const Layout& layout, const QByteArray& tableAndBits, int64_t fileSize = -1) {
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file += pictureHeader(layout) + tableAndBits;
    // The size counts the 14-byte file header too. Any negative argument stands for the true size,
    // while 0 is written as given. The other fields of the file header stay zero, among them the
    // offset of the bits, so the tests expect the reader to work that place out from the picture
    // header and the table.
    putLittleEndian(file, 2, static_cast<uint32_t>(fileSize < 0 ? file.size() : fileSize), 4);
    return file;
}

// The buffer is gone on return, so the picture must hold its own copy of the bytes. The caller has
// to release it.
Picture readBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer);
}

// A pipe-like device: its size cannot be known before it is read.
class SequentialBuffer : public QBuffer {
public:
    bool isSequential() const override { return true; }
};

class PictureTest : public testing::Test {
protected:
    // Also runs after a failed ASSERT has left a test early, so the block is still released. Tests
    // that released their picture themselves cause a second call here, which releasePicture must
    // accept.
    void TearDown() override { releasePicture(picture); }
    Picture picture;
};

struct TableCase {
    const char* name;
    Layout layout;
    int64_t colours;
    int entrySize;
    // Counted from the start of the picture header, without the file header: header size plus
    // colours times entry size. For the core form that is 12 + 256 * 3 = 780, for five used
    // colours 40 + 5 * 4 = 60.
    int64_t bitsOffset;
};

TEST_F(PictureTest, ColourTableAndBitsFollowTheHeader) {
    const TableCase cases[] = {
        {"16 colours, info form", {40, 2, 2, 4, 0}, 16, 4, 104},
        {"256 colours, core form", {12, 2, 2, 8, 0}, 256, 3, 780},
        {"24 bits, no table", {40, 2, 2, 24, 0}, 0, 4, 40},
        {"colours used counts", {40, 2, 2, 8, 5}, 5, 4, 60},
        {"colours used unread in a short header", {16, 2, 2, 4, 0}, 16, 4, 80},
        {"colours used 0 means all", {36, 2, 2, 1, 0}, 2, 4, 44},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 1024 bytes cover the largest case, a table of 768 bytes and two lines of 4.
        picture = readBytes(bitmapFile(c.layout, QByteArray(1024, '\0')));
        ASSERT_NE(picture.block, nullptr);
        EXPECT_EQ(pictureColourCount(picture), c.colours);
        EXPECT_EQ(pictureColourEntrySize(picture), c.entrySize);
        EXPECT_EQ(pictureBitsOffset(picture), c.bitsOffset);
        EXPECT_EQ(picturePalette(picture).size(), c.colours);
        releasePicture(picture);
    }
}

TEST_F(PictureTest, OnlyCoreAndInfoHeaderSizesAreAccepted) {
    const struct {
        int headerSize;
        bool accepted;
    } cases[] = {{4, false},  {11, false}, {12, true}, {13, false}, {14, false},
                 {15, false}, {16, true},  {40, true}, {108, true}};
    // A starting count, not zero, is compared, so blocks held elsewhere do not disturb the test.
    const int32_t blocksBefore = blockCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headerSize);
        // 24 bits need no colour table, so the header size alone decides between acceptance and
        // refusal.
        picture = readBytes(bitmapFile({c.headerSize, 2, 2, 24, 0}, QByteArray(64, '\0')));
        EXPECT_EQ(picture.block != nullptr, c.accepted);
        releasePicture(picture);
        EXPECT_EQ(blockCount, blocksBefore);
    }
}

TEST_F(PictureTest, DamagedFilesGiveNoPictureAndKeepNoBlock) {
    // 14 + 40 + 72 = 126 bytes. The damaged cases each change one thing in this file, so the
    // refusal can be traced to it.
    const QByteArray good = bitmapFile({}, QByteArray(72, '\0'));
    QByteArray notBm = good;
    notBm[1] = 'A';
    QByteArray hugeSize = good;
    putLittleEndian(hugeSize, 2, 0xffffffffu, 4);
    // A size of 14 leaves nothing after the file header, and 0 would give a negative length once
    // the header is subtracted. The size past the end claims 127 bytes where 126 exist.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"short file header", good.left(13)},
        {"not BM", notBm},
        {"file size 14", bitmapFile({}, QByteArray(72, '\0'), 14)},
        {"file size 0", bitmapFile({}, QByteArray(72, '\0'), 0)},
        {"file size past the end", bitmapFile({}, QByteArray(72, '\0'), good.size() + 1)},
        {"file size beyond any block", hugeSize},
    };
    const int32_t blocksBefore = blockCount;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBytes(c.bytes).block, nullptr);
        EXPECT_EQ(blockCount, blocksBefore);
    }
}

TEST_F(PictureTest, AShortReadReleasesItsBlock) {
    SequentialBuffer pipe;
    // The size field claims 200 bytes but the device holds 126. As a sequential device cannot tell
    // its length beforehand, the lack shows up during reading, when a block may already be taken.
    pipe.setData(bitmapFile({}, QByteArray(72, '\0'), 200));
    pipe.open(QIODevice::ReadOnly);
    const int32_t blocksBefore = blockCount;
    EXPECT_EQ(readPicture(pipe).block, nullptr);
    EXPECT_EQ(blockCount, blocksBefore);
}

TEST_F(PictureTest, MissingFileGivesNoPicture) {
    EXPECT_EQ(loadPicture("/nonexistent/sleuth.bmp").block, nullptr);
}

TEST_F(PictureTest, NamedPipeIsNotWaitedFor) {
    QTemporaryDir folder;
    const QByteArray path = folder.filePath("sleuth.bmp").toLocal8Bit();
    // Nobody opens the pipe for writing, so a plain blocking open for reading would hang the test
    // here instead of failing it.
    ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
    EXPECT_EQ(loadPicture(QString::fromLocal8Bit(path)).block, nullptr);
}

TEST_F(PictureTest, LargeFileIsReadWhole) {
    // 24-bit lines of 128 pixels take 384 bytes: 100 of them need more than one piece.
    QByteArray bits(384 * 100, '\0');
    bits[bits.size() - 3] = 0x30;  // blue, green, red of the last pixel of the top line
    bits[bits.size() - 2] = 0x20;
    bits[bits.size() - 1] = 0x10;
    QTemporaryDir dir;
    QFile file(dir.filePath("large.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bitmapFile({40, 128, 100, 24, 0}, bits));
    // Closing writes out what is still buffered; loadPicture opens the file by name and would
    // otherwise find it incomplete.
    file.close();

    picture = loadPicture(file.fileName());
    ASSERT_NE(picture.block, nullptr);
    // The block holds the file without its 14-byte file header: 40 + 38400 bytes.
    EXPECT_EQ(picture.size, 40 + bits.size());
    const QImage image = pictureImage(picture);
    ASSERT_EQ(image.size(), QSize(128, 100));
    EXPECT_EQ(image.pixel(127, 0), qRgb(0x10, 0x20, 0x30));
}

// A file larger than any picture the box needs is refused before memory is
// taken for it: here a sparse file whose size field is true.
TEST_F(PictureTest, OversizedFileIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    QFile file(dir.filePath("sleuth.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit once the file header is taken off. The sum is made in 64 bits so
    // that it cannot overflow an int.
    const int64_t size = int64_t{kMaxPictureFileSize} + kBitmapFileHeaderSize + 1;
    file.write(bitmapFile({40, 1, 1, 24, 0}, QByteArray(4, '\0'), size));
    // Stretching the file to the size it claims rules out refusal for a size past the end, leaving
    // the limit as the reason.
    ASSERT_TRUE(file.resize(size));
    file.close();
    const int32_t blocksBefore = blockCount;
    EXPECT_EQ(loadPicture(file.fileName()).block, nullptr);
    EXPECT_EQ(blockCount, blocksBefore);
}

// Pictures whose image would take far more memory than their file are read
// but not drawn.
TEST_F(PictureTest, OversizedPictureIsNotDrawn) {
    // The bits are complete, so missing data cannot be why nothing is drawn. 65535 pixels at 1 bit
    // round up to 8192 bytes a line, and 8 pixels take one byte padded to 4.
    const struct {
        const char* name;
        Layout layout;
        int lineBytes;
    } cases[] = {
        {"65535 pixels wide", {40, 65535, 8, 1, 2}, 8192},
        {"8192 lines high", {40, 8, 8192, 1, 2}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray table(8, '\0');
        picture = readBytes(
            bitmapFile(c.layout, table + QByteArray(c.lineBytes * std::abs(c.layout.height), '\0')));
        ASSERT_NE(picture.block, nullptr);
        EXPECT_FALSE(pictureDrawable(picture));
        EXPECT_TRUE(pictureImage(picture).isNull());
        releasePicture(picture);
    }
}

TEST_F(PictureTest, PaletteTakesRedGreenBlueFromTheTable) {
    // Entries are stored blue, green, red, so 01 02 03 must come out as qRgb(3, 2, 1). The fourth
    // byte of an info entry is skipped; core entries have none. The explicit length keeps the zero
    // bytes in the array.
    const QByteArray infoTable("\x01\x02\x03\x00\x04\x05\x06\x00", 8);
    picture = readBytes(bitmapFile({40, 1, 1, 1, 0}, infoTable + QByteArray(4, '\0')));
    EXPECT_EQ(picturePalette(picture), (QList<QRgb>{qRgb(3, 2, 1), qRgb(6, 5, 4)}));
    releasePicture(picture);

    const QByteArray coreTable("\x01\x02\x03\x04\x05\x06", 6);
    picture = readBytes(bitmapFile({12, 1, 1, 1, 0}, coreTable + QByteArray(4, '\0')));
    EXPECT_EQ(picturePalette(picture), (QList<QRgb>{qRgb(3, 2, 1), qRgb(6, 5, 4)}));
}

// Two colours, then two scan lines of 2 x 2 pixels stored bottom line first.
TEST_F(PictureTest, ImageShowsEveryDepthTheRightWayUp) {
    const QByteArray black("\0\0\0\0", 4);
    const QByteArray red("\0\0\xff\0", 4);
    const QRgb r = qRgb(255, 0, 0);
    const QRgb k = qRgb(0, 0, 0);
    // Two 24-bit pixels take 6 bytes, and lines are padded to a multiple of 4, here 8.
    const QByteArray pad(2, '\0');
    const auto bgr = [](QRgb c) {
        return QByteArray{1, static_cast<char>(qBlue(c))} + static_cast<char>(qGreen(c)) +
               static_cast<char>(qRed(c));
    };
    // Index 1 is red. In the 1-bit case 0x40 starts with bits 01, giving black, red for the bottom
    // line, and 0x80 gives red, black for the top one. The case with height -2 has the same bytes
    // as the 8-bit case, so its lines must come out swapped.
    const struct {
        const char* name;
        Layout layout;
        QByteArray tableAndBits;
        QList<QRgb> topThenBottom;
    } cases[] = {
        {"1 bit", {40, 2, 2, 1, 2}, black + red + QByteArray("\x40\0\0\0\x80\0\0\0", 8), {r, k, k, r}},
        {"4 bits", {40, 2, 2, 4, 2}, black + red + QByteArray("\x01\0\0\0\x10\0\0\0", 8), {r, k, k, r}},
        {"8 bits", {40, 2, 2, 8, 2}, black + red + QByteArray("\0\x01\0\0\x01\0\0\0", 8), {r, k, k, r}},
        {"24 bits", {40, 2, 2, 24, 0}, bgr(k) + bgr(r) + pad + bgr(r) + bgr(k) + pad, {r, k, k, r}},
        {"top line first",
         {40, 2, -2, 8, 2},
         black + red + QByteArray("\0\x01\0\0\x01\0\0\0", 8),
         {k, r, r, k}},
        {"core form",
         {12, 2, 2, 8, 0},
         QByteArray(3, '\0') + QByteArray("\0\0\xff", 3) + QByteArray(254 * 3, '\0') +
             QByteArray("\0\x01\0\0\x01\0\0\0", 8),
         {r, k, k, r}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picture = readBytes(bitmapFile(c.layout, c.tableAndBits));
        const QImage image = pictureImage(picture);
        ASSERT_EQ(image.size(), QSize(2, 2));
        EXPECT_EQ((QList<QRgb>{image.pixel(0, 0), image.pixel(1, 0), image.pixel(0, 1), image.pixel(1, 1)}),
                  c.topThenBottom);
        releasePicture(picture);
    }
}

TEST_F(PictureTest, ImageNeedsAllItsBitsInTheBlock) {
    // 16 colours of table, then one 4-byte line where two are needed.
    picture = readBytes(bitmapFile({40, 2, 2, 4, 0}, QByteArray(64 + 4, '\0')));
    ASSERT_NE(picture.block, nullptr);
    // The table and two lines need 72 bytes and 68 are there; drawing anyway would read past the
    // block.
    EXPECT_TRUE(pictureImage(picture).isNull());
    releasePicture(picture);

    // A colour count larger than the whole block.
    picture = readBytes(bitmapFile({40, 2, 2, 8, 0x40000000}, QByteArray(64, '\0')));
    // 0x40000000 entries of 4 bytes make 2^32 bytes, which wraps to 0 in 32 bits and would pass a
    // size check done in that width.
    ASSERT_NE(picture.block, nullptr);
    EXPECT_TRUE(picturePalette(picture).isEmpty());
    EXPECT_TRUE(pictureImage(picture).isNull());
}

TEST_F(PictureTest, ShippedAboutPictureLoads) {
    picture = loadPicture(INFERO_SOURCE_RESOURCES "/sleuth.bmp");
    ASSERT_NE(picture.block, nullptr);
    EXPECT_FALSE(pictureImage(picture).isNull());
}

}  // namespace
}  // namespace infero
