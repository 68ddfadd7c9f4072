#include "shell/aboutbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPointer>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"

namespace infero {

Picture aboutPicture;

namespace {

constexpr const char* kAboutPictureName = "sleuth.bmp";

// A picture that loads but cannot be drawn (too large, a form not drawn
// here) gives way to the next, so the shipped one still shows.
Picture loadFirstPicture(const QStringList& files) {
    for (const QString& file : files) {
        Picture picture = loadPicture(file);
        if (pictureDrawable(picture)) return picture;
        releasePicture(picture);
    }
    return {};
}

// Escape and the system menu's Close reach the dialog as Cancel, which it
// does not have: only OK ends it.
class AboutBox : public TemplateDialog {
public:
    explicit AboutBox(QWidget* owner) : TemplateDialog("ABOUT", owner) {}

protected:
    bool command(int id) override {
        if (id != ID_OK) return false;
        done(0);
        return true;
    }
};

}  // namespace

// The installed copy is found from the program's own place, not from the
// prefix it was built for, so a moved installation still finds it.
QStringList aboutPictureFiles() {
    const QString installed = QCoreApplication::applicationDirPath() + "/../share/infero/";
    return {kAboutPictureName, QDir::cleanPath(installed + kAboutPictureName),
            QStringLiteral(INFERO_SOURCE_RESOURCES "/") + kAboutPictureName};
}

AboutSurface::AboutSurface(QWidget* parent, QStringList pictureFiles)
    : QWidget(parent), pictureFiles_(std::move(pictureFiles)) {
    setCursor(Qt::ArrowCursor);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void AboutSurface::paintEvent(QPaintEvent*) {
    if (aboutPicture.block == nullptr) aboutPicture = loadFirstPicture(pictureFiles_);
    if (aboutPicture.block == nullptr) return;
    QPainter painter(this);
    painter.drawImage(0, 0, pictureImage(aboutPicture));
}

void registerAboutSurface() {
    registerControlClass("AboutSurface", [](QWidget* parent) { return new AboutSurface(parent); });
}

QDialog* createAboutBox(QWidget* owner) {
    if (!controlClassRegistered("AboutSurface")) registerAboutSurface();
    return new AboutBox(owner);
}

void showAboutBox(QWidget* owner) {
    // The owner may go while the box waits (the program is quitting).
    QPointer<QDialog> box = createAboutBox(owner);
    box->exec();
    delete box;
}

}  // namespace infero
