// Plays the user of the consultation's dialogs: each Question or Decision
// dialog that opens gets the next scripted step; the message boxes and help
// requests on the way are recorded and answered OK.
#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <vector>

#include "ui/help.h"
#include "ui/messagebox.h"
#include "support/model_fixture.h"

namespace infero::testing {

struct ShownBox {
    QString title;
    QString text;
};

class DialogScript : public MessageBoxAnswerer, public HelpViewer {
public:
    using Step = std::function<void(QWidget* dialog)>;

    DialogScript();
    ~DialogScript() override;

    void then(Step step) { steps_.push_back(std::move(step)); }
    bool finished() const { return steps_.empty(); }

    std::vector<ShownBox> boxes;
    std::vector<int> helpTopics;

    int answer(QWidget* owner, const QString& title, const QString& text, Buttons buttons) override;
    void showTopic(QWidget* owner, int context) override;

private:
    void poll();

    std::deque<Step> steps_;
    QPointer<QWidget> handled_;
    QTimer timer_;
    ScopedMessageBoxAnswerer boxSeam_;
    ScopedHelpViewer helpSeam_;
};

// Starts and ends every test with an empty model, no consultation window
// and no quit message.
class ConsultWindowsTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Steps.
DialogScript::Step chooseAndConfirm(int answer);  // clicks radio button A<answer>, then OK
DialogScript::Step clickInOrder(std::vector<int> ids);

// The Explanation window's text as the widget shows it; empty when it is closed.
QString explanationText();

}  // namespace infero::testing
