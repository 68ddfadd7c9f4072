/*
 * Drives a real Builder window through its control ids and reads back both its fields and the
 * model's global arrays. Opening comes first: it sets the fixture's pointer, through which the
 * other helpers find their controls, and waits until the window is active so that focus and key
 * events reach it. The record helpers build on the basic ones, as displaying a number is typing
 * into the number box and then clicking Display.
 */
#include "builder_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "kb/model.h"
#include "ui/controls.h"
#include "ui/windows.h"

namespace infero::testing {

namespace {

// A std::string must not be built from a null pointer, so a null text gets a visible marker that a
// failed comparison can print.
std::string shown(const char* text) {
    return text == nullptr ? "<null>" : text;
}

}  // namespace

void typeInto(QWidget* field, const QString& typed) {
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        if (typed.isEmpty()) {
            QTest::keyClick(line, Qt::Key_Delete);
        } else {
            QTest::keyClicks(line, typed);
        }
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
        edit->selectAll();
        if (typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            // The insertion replaces the selection in one step and sends no key events, unlike the
            // line edit's branch above.
            edit->insertPlainText(typed);
        }
    }
}

void BuilderTest::TearDown() {
    // A test may have closed the window already, which leaves this pointer null. Otherwise the
    // window goes before the base fixture is torn down.
    if (builder) delete builder.data();
    ModelTest::TearDown();
}

void BuilderTest::openBuilderWindow() {
    builder = static_cast<BuilderWindow*>(openBuilder(nullptr));
    // The global reference is set as well, so that code which looks for the Builder there finds
    // this window.
    builderWindow = builder.data();
    builder->show();
    builder->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(builder));
}

void BuilderTest::click(int id) {
    QWidget* control = controlById(builder, id);
    // A failed ASSERT leaves this helper but not the test that called it, so the id is printed to
    // tell which click failed.
    ASSERT_NE(control, nullptr) << id;
    clickControl(builder, id);
}

void BuilderTest::type(int id, const QString& typed) {
    QWidget* control = controlById(builder, id);
    ASSERT_NE(control, nullptr) << id;
    typeInto(control, typed);
}

QString BuilderTest::text(int id) {
    return controlText(builder, id);
}

bool BuilderTest::checked(int id) {
    return isChecked(builder, id);
}

bool BuilderTest::visible(int id) {
    QWidget* control = controlById(builder, id);
    return control != nullptr && control->isVisible();
}

void BuilderTest::key(int id, int qtKey, Qt::KeyboardModifiers modifiers) {
    QWidget* control = controlById(builder, id);
    control->setFocus();
    QTest::keyClick(control, static_cast<Qt::Key>(qtKey), modifiers);
}

std::vector<std::string> BuilderTest::answerLines() {
    std::vector<std::string> lines;
    auto* list = static_cast<QListWidget*>(controlById(builder, ID_ANSWERS));
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

void BuilderTest::selectAnswer(int row) {
    static_cast<QListWidget*>(controlById(builder, ID_ANSWERS))->setCurrentRow(row);
}

void BuilderTest::doubleClickAnswer(int row) {
    auto* list = static_cast<QListWidget*>(controlById(builder, ID_ANSWERS));
    list->setCurrentRow(row);
    // Row -1 has no item; the point is then 2 pixels above the bottom of the view, which misses
    // the lines as long as they do not fill it.
    QListWidgetItem* item = list->item(row);
    // No row: below the last line.
    const QPoint at = item ? list->visualItemRect(item).center() : QPoint(5, list->viewport()->height() - 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void BuilderTest::displayNumber(int number) {
    type(ID_NUMBER_BOX, QString::number(number));
    click(ID_DISPLAY);
}

std::vector<std::string> BuilderTest::ruleTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < ruleCount; ++i) texts.push_back(shown(rules[i].text));
    return texts;
}

std::vector<std::string> BuilderTest::decisionTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < decisionCount; ++i) texts.push_back(shown(decisions[i].text));
    return texts;
}

}  // namespace infero::testing
