// Every push button of every dialog template holds its face: its text inside
// the button, and a picture beside it only where both fit within the style's
// margins (Cancel, Abort and Help are wider than their 37-unit buttons); the
// standard faces of one dialog alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <memory>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"

namespace infero::testing {
namespace {

bool isStandardFace(const QPushButton* button) {
    const int id = controlId(button);
    return id == ID_OK || id == ID_CANCEL || id == ID_ABORT || id == ID_HELP;
}

TEST(ButtonFacesTest, EveryFaceFitsItsButton) {
    const QStringList templates = QDir(":/dialogs").entryList({"*.dlg"});
    ASSERT_FALSE(templates.isEmpty());
    for (const QString& file : templates) {
        const QByteArray name = file.chopped(4).toLatin1();
        std::unique_ptr<QDialog> dialog(buildDialog(dialogTemplate(name.constData()), nullptr));
        int pictures = 0;
        int standardFaces = 0;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (isStandardFace(button)) {
                ++standardFaces;
                pictures += !button->icon().isNull();
            }
            const std::string where = std::string(name.constData()) + ": " + button->text().toStdString();
            // A picture is shown only with room for the style's margins.
            if (!button->icon().isNull()) {
                EXPECT_LE(faceWidth(button), button->width()) << where;
            }
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << where;
        }
        // The standard faces of a dialog look alike: all with a picture or none.
        EXPECT_TRUE(pictures == 0 || pictures == standardFaces) << name.constData();
    }
}

}  // namespace
}  // namespace infero::testing
