// Scripted people at the seams where the program meets the user: they answer
// message boxes, choose files and take help requests, and keep what they saw.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gui_support/scripted_print.h"
#include "ui/filedialogs.h"
#include "ui/help.h"
#include "ui/messagebox.h"

namespace infero::testing {

struct ShownBox {
    std::string title;
    std::string text;
    Buttons buttons;
    const QWidget* owner = nullptr;
};

// Answers boxes from a queue (OK when it runs dry) and keeps what was shown.
class ScriptedBoxes : public MessageBoxAnswerer {
public:
    int answer(QWidget* owner, const QString& title, const QString& text, Buttons buttons) override;
    std::deque<int> answers;
    std::vector<ShownBox> shown;
};

// Chooses files from a queue (Cancel when it runs dry) and keeps what was proposed.
class ScriptedFiles : public FileDialogAnswerer {
public:
    std::optional<QString> askOpen(QWidget* owner, const QString& title, const QStringList& filters,
                                   const QString& extension) override;
    std::optional<QString> askSave(QWidget* owner, const QString& title, const QStringList& filters,
                                   const QString& extension, const QString& proposal) override;
    // A null text is Cancel.
    std::deque<QString> choices;
    std::vector<QString> proposed;
    QStringList lastFilters;
    QString lastTitle;
    QString lastExtension;
    int asked = 0;

private:
    std::optional<QString> next(const QString& title, const QStringList& filters, const QString& extension,
                                const QString& proposal);
};

// Keeps the help topics asked for.
class RecordedHelp : public HelpViewer {
public:
    void showTopic(QWidget* owner, int context) override;
    std::vector<int> contexts;
};

// A scripted person at every seam while this object lives.
class ScriptedPeople {
public:
    ScriptedPeople();
    ScriptedPeople(const ScriptedPeople&) = delete;
    ScriptedPeople& operator=(const ScriptedPeople&) = delete;

    ScriptedBoxes boxes;
    ScriptedFiles files;
    RecordedHelp help;
    ScriptedPrint print;

private:
    ScopedMessageBoxAnswerer boxSeam_{&boxes};
    ScopedFileDialogAnswerer fileSeam_{&files};
    ScopedHelpViewer helpSeam_{&help};
};

}  // namespace infero::testing
