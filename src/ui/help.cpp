#include "ui/help.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "ui/placement.h"

namespace infero {

namespace {

HelpViewer* installedViewer = nullptr;
QPointer<QTextBrowser> helpWindow;

// The help document of the program, compiled in; each topic is an anchor.
QUrl topicUrl(int context) {
    QUrl url("qrc:/help/infero.html");
    url.setFragment(QString("topic%1").arg(context));
    return url;
}

QTextBrowser* openHelpWindow(QWidget* owner) {
    if (helpWindow) return helpWindow;
    // A window of its own (no parent), so that it stays usable beside the
    // program's modal boxes; the owner only decides where it first appears.
    helpWindow = new QTextBrowser;
    helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    helpWindow->setWindowTitle("Infero Help");
    helpWindow->setOpenExternalLinks(false);
    helpWindow->resize(560, 480);
    if (owner) centreOver(helpWindow, owner->window());
    return helpWindow;
}

// The window whose Help was pressed (a modal box waiting, else the active
// window), when it is not the main window: the help goes beside it, so that
// it does not hide the box it explains.
QWidget* askingWindow(QWidget* owner) {
    QWidget* active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    if (!active || active == helpWindow || (owner && active == owner->window())) return nullptr;
    return active;
}

}  // namespace

void showHelp(QWidget* owner, int context) {
    if (installedViewer) {
        installedViewer->showTopic(owner, context);
        return;
    }
    QWidget* asking = askingWindow(owner);
    const bool opened = !helpWindow;
    QTextBrowser* window = openHelpWindow(owner);
    if (asking && (opened || framesOverlap(window, asking))) placeBeside(window, asking);
    window->setSource(topicUrl(context));
    window->show();
    // Once shown, the page is laid out at the window's width, so the topic
    // lands at the top.
    window->scrollToAnchor(topicUrl(context).fragment());
    window->raise();
    window->activateWindow();
}

void quitHelp() {
    if (helpWindow) helpWindow->close();
}

ScopedHelpViewer::ScopedHelpViewer(HelpViewer* viewer) : previous_(installedViewer) {
    installedViewer = viewer;
}

ScopedHelpViewer::~ScopedHelpViewer() {
    installedViewer = previous_;
}

}  // namespace infero
