// Every push button of every dialog template holds its face: its text inside
// the button, and a picture beside it only where both fit within the style's
// margins (Cancel, Abort and Help are wider than their 37-unit buttons).
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <memory>

#include "ui/controls.h"
#include "ui/dialogtemplate.h"

namespace infero::testing {
namespace {

TEST(ButtonFacesTest, EveryFaceFitsItsButton) {
    const QStringList templates = QDir(":/dialogs").entryList({"*.dlg"});
    ASSERT_FALSE(templates.isEmpty());
    for (const QString& file : templates) {
        const QByteArray name = file.chopped(4).toLatin1();
        std::unique_ptr<QDialog> dialog(buildDialog(dialogTemplate(name.constData()), nullptr));
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            const std::string where = std::string(name.constData()) + ": " + button->text().toStdString();
            // A picture is shown only with room for the style's margins.
            if (!button->icon().isNull()) {
                EXPECT_LE(faceWidth(button), button->width()) << where;
            }
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << where;
        }
    }
}

}  // namespace
}  // namespace infero::testing
