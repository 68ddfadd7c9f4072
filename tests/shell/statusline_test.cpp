/*
 * Checks the status line on a bare client widget, with characters 8 wide and 16 high. No line
 * widget exists until recreate is given the client's height, and each later recreate replaces the
 * widget and drops its hint. Between sizes, showHint changes the text in place.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "shell/statusline.h"

namespace infero {
namespace {

class StatusLineTest : public testing::Test {
protected:
    QWidget client;
    StatusLine statusLine{&client, {8, 16}};
};

TEST_F(StatusLineTest, SitsOneAndAHalfCharactersAboveTheBottom) {
    EXPECT_EQ(statusLine.widget(), nullptr);
    statusLine.recreate(400);
    ASSERT_NE(statusLine.widget(), nullptr);
    EXPECT_EQ(statusLine.widget()->parentWidget(), &client);
    // 1.5 x 16 is exactly 24, so the line starts at 400 - 24 = 376 with nothing to truncate.
    EXPECT_EQ(statusLine.widget()->geometry(), QRect(0, 376, 6000, 24));
    EXPECT_EQ(statusLine.text(), " ");

    // 1.5 x 15 is 22.5: truncated to 22 high, at 400 - 22.5 = 377.5, truncated to 377.
    EXPECT_EQ(statusLinePlace({8, 15}, 400), QRect(0, 377, 6000, 22));
}

TEST_F(StatusLineTest, ShowsTheHintOfAHintId) {
    statusLine.showHint(2207);
    EXPECT_EQ(statusLine.widget(), nullptr) << "no line before the first size";

    statusLine.recreate(400);
    // The order matters: 2212 and 9999 have no hint, so they must leave the text that 601 put
    // there just before.
    const struct {
        int hintId;
        const char* text;
    } cases[] = {
        {2207, "Save expert knowledge base to disk..."}, {601, "Cut text and copy to clipboard..."},
        {2212, "Cut text and copy to clipboard..."},  // the Cut button's id is not a hint id
        {9999, "Cut text and copy to clipboard..."},     {2200, "Show expert knowledge base builder..."},
        {603, "Paste text from clipboard..."},
    };
    for (const auto& c : cases) {
        statusLine.showHint(c.hintId);
        EXPECT_EQ(statusLine.text(), c.text) << c.hintId;
    }
}

TEST_F(StatusLineTest, ANewSizeMakesANewLineWithoutTheHint) {
    statusLine.recreate(400);
    statusLine.showHint(2208);
    // A QPointer turns null when its widget is destroyed, so this shows that recreate deletes the
    // old line at once and does not merely hide it.
    QPointer<QWidget> old = statusLine.widget();
    statusLine.recreate(300);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(statusLine.widget()->y(), 276);
    EXPECT_EQ(statusLine.text(), " ");
    EXPECT_EQ(client.findChildren<StatusText*>().size(), 1);
}

TEST_F(StatusLineTest, WhiteTextOnGray) {
    statusLine.recreate(400);
    statusLine.showHint(2210);
    const QImage shot = statusLine.widget()->grab(QRect(0, 0, 600, 24)).toImage();
    // The far corner lies beyond the end of the hint, so it shows the bare background.
    EXPECT_EQ(QColor(shot.pixel(599, 23)), QColor(128, 128, 128));
    bool whiteText = false;
    for (int x = 0; x < 200 && !whiteText; ++x)
        for (int y = 0; y < 24 && !whiteText; ++y) whiteText = QColor(shot.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(whiteText);
}

}  // namespace
}  // namespace infero
