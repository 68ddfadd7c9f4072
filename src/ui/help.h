// The help viewer: the program's help document at a topic, by context number.
#pragma once

#include <QWidget>

namespace infero {

// The topics, as each window asks for them.
enum : int {
    HELP_MAIN_INDEX = 1,
    HELP_BUILDER = 2,
    HELP_QUESTION = 3,
    HELP_DECISION = 4,
    HELP_TRAIL = 5,
    HELP_OPTIMIZATIONS = 6,
    HELP_LIST = 7
};

// Shows a topic instead of opening the viewer. Installed by tests.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(QWidget* owner, int context) = 0;
};

// Opens the help window at the topic of context and returns at once.
void showHelp(QWidget* owner, int context);

// The program is done with its help: the help window closes.
void quitHelp();

// Routes every help request to viewer for the lifetime of this object.
class ScopedHelpViewer {
public:
    explicit ScopedHelpViewer(HelpViewer* viewer);
    ~ScopedHelpViewer();
    ScopedHelpViewer(const ScopedHelpViewer&) = delete;
    ScopedHelpViewer& operator=(const ScopedHelpViewer&) = delete;

private:
    HelpViewer* previous_;
};

}  // namespace infero
