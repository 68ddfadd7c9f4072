/*
 * Checks the About box and the surface that paints its picture. The picture lives in the global
 * aboutPicture and is loaded by the first paint, from the first file in a list that can be drawn.
 * Tests therefore paint a surface into an image and examine both the pixels and that global.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "shell/aboutbox.h"
#include "ui/controls.h"

namespace infero {
namespace {

constexpr const char* kShippedPicture = INFERO_SOURCE_RESOURCES "/sleuth.bmp";

// Each test starts as the program does: no picture loaded yet.
class AboutTest : public testing::Test {
protected:
    // The picture outlives the surface that loaded it. Without a release, the next test would
    // paint the old picture and never search its own files.
    void SetUp() override { releasePicture(aboutPicture); }
    void TearDown() override { releasePicture(aboutPicture); }
};

// grab() runs the paint code without showing a window, and so also triggers the loading. At 120
// pixels a side, the surface leaves a margin around the shipped picture.
QImage paint(AboutSurface& surface) {
    surface.resize(120, 120);
    return surface.grab().toImage();
}

bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) return false;
    return true;
}

// Returns void because ASSERT_TRUE needs that; a failure leaves only this helper, not the calling
// test.
void writeOneColourPicture(const QString& file, QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(file, "BMP"));
}

TEST_F(AboutTest, BoxHoldsTitlePictureAndDefaultOk) {
    std::unique_ptr<QDialog> box(createAboutBox(nullptr));
    EXPECT_EQ(box->windowTitle(), "About");
    auto* ok = qobject_cast<QPushButton*>(controlById(box.get(), 1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_NE(dynamic_cast<AboutSurface*>(controlById(box.get(), ID_ABOUT_PICTURE)), nullptr);
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Infero for Windows");
}

TEST_F(AboutTest, OnlyOkOrEnterClosesTheBox) {
    const struct {
        const char* name;
        std::function<void(QDialog*)> close;
    } closers[] = {
        {"OK", [](QDialog* box) { clickControl(box, ID_OK); }},
        {"Enter", [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); }},
    };
    for (const auto& closer : closers) {
        SCOPED_TRACE(closer.name);
        std::unique_ptr<QDialog> box(createAboutBox(nullptr));
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        box->close();
        EXPECT_TRUE(box->isVisible()) << "Escape and Close do nothing";
        // The same box that ignored Escape and close() must now react, which shows that it was not
        // merely stuck. Its result stays 0 rather than Qt's Accepted, which is 1.
        closer.close(box.get());
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->result(), 0);
    }
}

TEST_F(AboutTest, ShowAboutBoxWaitsForOk) {
    bool stillOpenAfterEscape = false;
    // showAboutBox does not return until the box closes, so the steps are queued beforehand and
    // run inside its event loop. The flag starts as false, so the test also fails if they never
    // run.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpenAfterEscape = box->isVisible();
        clickControl(box, ID_OK);
    });
    showAboutBox(nullptr);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutTest, SurfaceDrawsThePictureAtItsOwnSizeFromTheCorner) {
    AboutSurface surface(nullptr, {kShippedPicture});
    const QImage shot = paint(surface);
    ASSERT_NE(aboutPicture.block, nullptr) << "loaded by the first paint";
    const QImage picture = pictureImage(aboutPicture);
    ASSERT_FALSE(picture.isNull());
    // Both images need the same pixel format before they can be compared.
    EXPECT_EQ(shot.copy(QRect(QPoint(0, 0), picture.size())), picture.convertToFormat(shot.format()));
    EXPECT_EQ(QColor(shot.pixel(119, 119)), QColor(Qt::white)) << "the rest stays white";
}

TEST_F(AboutTest, WithoutAPictureNothingIsDrawnAndTheNextPaintTriesAgain) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath("damaged.bmp");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with the two letters that mark a BMP, so checking those alone would not be
    // enough to refuse it.
    file.write("BM not a picture");
    file.close();
    const QString later = dir.filePath("later.bmp");

    // None of the three files can be loaded at the first paint, as the last does not exist yet.
    // Once it is written, the same surface must find it, so a failed search may not be remembered.
    AboutSurface surface(nullptr, {dir.filePath("missing.bmp"), damaged, later});
    EXPECT_TRUE(allWhite(paint(surface)));
    EXPECT_EQ(aboutPicture.block, nullptr);

    writeOneColourPicture(later, Qt::red);
    EXPECT_EQ(QColor(paint(surface).pixel(0, 0)), QColor(Qt::red));
}

// A picture in the current directory that cannot be drawn gives way to the
// shipped one.
TEST_F(AboutTest, UndrawablePictureGivesWayToTheShippedOne) {
    QTemporaryDir dir;
    // A well-formed bitmap, passed over for its width of 4000 pixels and not for damage.
    QImage wide(4000, 1, QImage::Format_Mono);
    wide.fill(0);
    const QString oversized = dir.filePath("sleuth.bmp");
    ASSERT_TRUE(wide.save(oversized, "BMP"));
    AboutSurface surface(nullptr, {oversized, kShippedPicture});
    paint(surface);
    ASSERT_NE(aboutPicture.block, nullptr);
    EXPECT_EQ(pictureWidth(aboutPicture), 96);
}

TEST_F(AboutTest, PictureIsLookedForInTheCurrentDirectoryFirst) {
    QTemporaryDir dir;
    writeOneColourPicture(dir.filePath("sleuth.bmp"), Qt::blue);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    AboutSurface surface(nullptr);
    const QImage shot = paint(surface);
    // The current directory belongs to the whole process. It is put back before the check, but
    // after the paint, which does the loading.
    QDir::setCurrent(before);
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::blue));

    // From the build tree, the shipped picture is found last.
    Picture shipped = loadPicture(aboutPictureFiles().last());
    EXPECT_NE(shipped.block, nullptr);
    // This picture is a local one that the fixture does not know of, so the test has to release
    // it.
    releasePicture(shipped);
}

}  // namespace
}  // namespace infero
