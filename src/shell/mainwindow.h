// The main window: the menu, the toolbar strip, the status line and an
// otherwise empty light gray client area. It routes each command to the
// file that does it (commands.h) and runs the quit flow on a close request.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "shell/toolbar.h"
#include "ui/systemfont.h"

namespace infero {

class StatusLine;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // The measures of the fixed system font that lay out the strip and the status line.
    const CharMetrics& metrics() const { return metrics_; }

    QWidget* clientArea() const { return client_; }
    Toolbar* toolbar() const { return toolbar_; }
    StatusLine* statusLine() const { return statusLine_.get(); }

    // The model file named on the command line: loaded as Load does once
    // the About box of start-up closes. An empty name loads nothing.
    void loadAfterAbout(const QString& modelFile) { modelToLoad_ = modelFile; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runCommand(int id);
    QRect commandArea() const;
    void quitFlow();

    QWidget* client_ = nullptr;
    QPointer<Toolbar> toolbar_;
    std::unique_ptr<StatusLine> statusLine_;
    CharMetrics metrics_;
    QString modelToLoad_;
};

}  // namespace infero
