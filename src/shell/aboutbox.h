// The About box: the program's title, the detective of "sleuth.bmp" and OK.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include "ui/dib.h"

namespace infero {

// Id of the picture control in the ABOUT template.
constexpr int ID_ABOUT_PICTURE = 2021;

// The About picture, loaded at its first paint and kept until the program
// ends; null until then, and after a paint that found no picture.
extern Picture aboutPicture;

// Where the picture is looked for, first to last: the current directory (the
// bare file name), then share/infero beside the folder that holds the
// program (wherever it was installed), then its source resources (for a run
// from the build tree).
QStringList aboutPictureFiles();

// Draws the About picture at its own size from the top-left corner, on white.
class AboutSurface : public QWidget {
public:
    explicit AboutSurface(QWidget* parent, QStringList pictureFiles = aboutPictureFiles());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList pictureFiles_;
};

// Makes "AboutSurface" known to the dialog templates; start-up calls it once.
void registerAboutSurface();

// The About box, not yet shown (tests show it themselves). It ends with
// result 0 on OK and on nothing else.
QDialog* createAboutBox(QWidget* owner);
// Shows the About box and returns when the user has pressed OK.
void showAboutBox(QWidget* owner);

}  // namespace infero
