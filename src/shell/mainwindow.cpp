#include "shell/mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenuBar>
#include <utility>

#include "kb/model.h"
#include "shell/aboutbox.h"
#include "shell/commands.h"
#include "shell/statusline.h"
#include "shell/toolbar.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/menu.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/placement.h"
#include "ui/windows.h"

namespace infero {

namespace {

// The magnifying glass among the program's pictures stands for the program.
constexpr int kProgramIcon = 3020;

// The window's client area, below the menu: the strip and the status line
// live here. What they post to it is meant for the main window.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* window) : QWidget(window) {
        setAutoFillBackground(true);
        QPalette lightGray = palette();
        lightGray.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(lightGray);
    }

protected:
    bool event(QEvent* event) override {
        if (asCommand(event) || asPrivateMessage(event))
            return QCoreApplication::sendEvent(parentWidget(), event);
        return QWidget::event(event);
    }
};

}  // namespace

MainWindow::MainWindow() {
    shortCircuit = 1;
    depthOptimization = 0;
    setWindowTitle("Infero");
    setWindowIcon(QIcon(controlBitmap(kProgramIcon)));
    buildMenuBar(menuBar(), menuTemplate("MENU"), this);

    client_ = new ClientArea(this);
    client_->installEventFilter(this);
    setCentralWidget(client_);

    metrics_ = measureSystemFont();
    toolbar_ = new Toolbar(client_, metrics_);
    registerKeptClearArea([this] { return commandArea(); });
    statusLine_ = std::make_unique<StatusLine>(client_, metrics_);

    mainWindow = this;
    postCommand(this, CMD_ABOUT);
}

MainWindow::~MainWindow() {
    registerKeptClearArea(nullptr);
}

// The menu bar and the toolbar on the screen, across the window's width:
// what the user reaches for next, so no window the program places covers it.
QRect MainWindow::commandArea() const {
    if (!isVisible() || isMinimized()) return {};
    const QRect frame = frameGeometry();
    const int bottom = toolbar_ ? toolbar_->mapToGlobal(QPoint(0, toolbar_->height() - 1)).y()
                                : menuBar()->mapToGlobal(QPoint(0, menuBar()->height() - 1)).y();
    return QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom));
}

bool MainWindow::event(QEvent* event) {
    if (CommandEvent* command = asCommand(event)) {
        runCommand(command->id);
        return true;
    }
    if (PrivateMessage* message = asPrivateMessage(event)) {
        if (message->msg == PM_STATUS_HINT) statusLine_->showHint(static_cast<int>(message->wParam));
        return true;
    }
    return QMainWindow::event(event);
}

// The status line follows the client area's size: recreated at every change.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) statusLine_->recreate(client_->height());
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::runCommand(int id) {
    switch (id) {
        case CMD_NEW:
            return newCommand(this);
        case CMD_LOAD:
            return loadCommand(this);
        case CMD_SAVE:
            return saveCommand(this);
        case CMD_SAVE_AS:
            return saveAsCommand(this);
        case CMD_EXPORT:
            return exportCommand(this);
        case CMD_QUIT:
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        case CMD_CUT:
        case CMD_COPY:
        case CMD_PASTE:
            return clipboardCommand(id);
        case CMD_BUILDER:
            return builderCommand(this);
        case CMD_LIST:
            return listCommand(this);
        case CMD_TRAIL:
            return trailCommand(this);
        case CMD_QUERY:
            return queryCommand(this);
        case CMD_OPTIMIZATIONS:
            return showOptimizationsBox(this);
        case CMD_ABOUT:
            showAboutBox(this);
            if (!modelToLoad_.isEmpty()) loadModelFile(this, std::exchange(modelToLoad_, QString()));
            return;
        case CMD_MAIN_INDEX:
            return showHelp(this, HELP_MAIN_INDEX);
    }
}

// The window never closes by itself: the quit message ends the program's
// message loop, and the program then destroys the window.
void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    quitFlow();
}

void MainWindow::quitFlow() {
    if (consulting) {
        postQuitMessage(0);
        return;
    }
    if (messageBox(this, "Quit", "Are you sure you want to quit Infero?", Buttons::OkCancel) != ANSWER_OK)
        return;
    if (!askToSaveChanges(this)) return;
    delete toolbar_;
    postQuitMessage(0);
}

}  // namespace infero
