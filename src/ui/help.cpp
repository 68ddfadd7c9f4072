#include "ui/help.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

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
    if (owner) helpWindow->move(owner->window()->geometry().center() - helpWindow->rect().center());
    return helpWindow;
}

}  // namespace

void showHelp(QWidget* owner, int context) {
    if (installedViewer) {
        installedViewer->showTopic(owner, context);
        return;
    }
    QTextBrowser* window = openHelpWindow(owner);
    window->setSource(topicUrl(context));
    window->scrollToAnchor(topicUrl(context).fragment());
    window->show();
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
