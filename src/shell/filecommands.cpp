// New, Load, Save, Save As and Export, and the steps that guard the model.
#include <QFile>
#include <algorithm>
#include <cstring>

#include "engine/trail.h"
#include "kb/kbfile.h"
#include "kb/model.h"
#include "reports/cgikb.h"
#include "shell/commands.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"
#include "ui/messages.h"
#include "ui/textconvert.h"
#include "ui/windows.h"

namespace infero {

namespace {

constexpr const char* kModelFilter = "Expert Knowledge base^*.rkb^";
constexpr const char* kModelExtension = "rkb";
constexpr const char* kDialogTitle = "Expert System";

// Copies a zero-terminated name into a buffer of size bytes, cut to fit.
void copyFileName(char* target, size_t size, const char* name) {
    const size_t length = std::min(std::strlen(name), size - 1);
    std::memcpy(target, name, length);
    target[length] = '\0';
}

bool confirm(QWidget* owner, const char* question) {
    return messageBox(owner, "Warning", question, Buttons::OkCancel) == ANSWER_OK;
}

void showError(QWidget* owner, const QString& text) {
    messageBox(owner, "Error", text);
}

}  // namespace

bool requireModel(QWidget* owner) {
    if (modelLoaded) return true;
    showError(owner, "You must either load or create a model");
    return false;
}

bool askToSaveChanges(QWidget* owner) {
    if (!modelChanged) return true;
    int answer = messageBox(owner, "Quit", "Model changed: Save?", Buttons::YesNoCancel);
    if (answer == ANSWER_CANCEL) return false;
    if (answer == ANSWER_NO) return true;
    sendCommand(owner, CMD_SAVE);
    return !modelChanged;
}

void closeModelWindows() {
    closeWindow(builderWindow);
    closeWindow(listWindow);
    closeWindow(explanationWindow);
    closeWindow(trailWindow);
}

void storeBuilderEdits() {
    sendMessage(builderWindow, PM_STORE_EDITS);
}

void showModelFileName(QWidget* owner) {
    owner->setWindowTitle(QString("Infero - %1").arg(QFile::decodeName(modelFileName)));
}

void newCommand(QWidget* owner) {
    if (consulting) return;
    if (modelLoaded) {
        if (!confirm(owner, "Are you sure you want to create a new model?")) return;
        if (!askToSaveChanges(owner)) return;
        modelChanged = 0;
        closeModelWindows();
    }
    // The name is the model's only once a file is chosen: cancelled, the old
    // model keeps its own name, so a later Save still writes its own file.
    char chosen[sizeof modelFileName];
    copyFileName(chosen, sizeof chosen, "expert.rkb");
    if (!askSaveFileName(owner, kModelFilter, kModelExtension, chosen, sizeof chosen, kDialogTitle)) return;
    copyFileName(modelFileName, sizeof modelFileName, chosen);
    showModelFileName(owner);
    resetTrail(TrailStart::ModelNotRunning);
    createNewModel();
    closeWindow(builderWindow);
    modelChanged = 0;
    openModelWindow(ModelWindow::Builder, owner);
}

namespace {

// Load once the file is chosen: the caption, the trail, the reader, the
// Builder; a failure keeps the model in memory under its own name.
void loadChosenFile(QWidget* owner, const char* chosen) {
    const QString previousCaption = owner->windowTitle();
    char previousFileName[sizeof modelFileName];
    std::memcpy(previousFileName, modelFileName, sizeof modelFileName);
    copyFileName(modelFileName, sizeof modelFileName, chosen);
    showModelFileName(owner);
    resetTrail(TrailStart::ModelNotRunning);
    if (readKnowledgeBase(modelFileName)) {
        modelLoaded = 1;
        closeWindow(builderWindow);
        openModelWindow(ModelWindow::Builder, owner);
    } else {
        showError(owner, QString("Error while reading: %1").arg(toWidgetText(errorText)));
        // The model in memory is still the previous one: it keeps its own
        // name, so that a Save cannot write it over the file that failed.
        std::memcpy(modelFileName, previousFileName, sizeof modelFileName);
        owner->setWindowTitle(previousCaption);
    }
    modelChanged = 0;
}

// Load before the file is chosen: not while consulting, and a loaded model
// is given up only with the user's consent.
bool readyToLoad(QWidget* owner) {
    if (consulting) return false;
    if (modelLoaded) {
        if (!confirm(owner, "Are you sure you want to load a new model?")) return false;
        if (!askToSaveChanges(owner)) return false;
        closeModelWindows();
    }
    return true;
}

}  // namespace

void loadCommand(QWidget* owner) {
    if (!readyToLoad(owner)) return;
    char chosen[sizeof modelFileName];
    std::memcpy(chosen, modelFileName, sizeof modelFileName);
    if (!askOpenFileName(owner, kModelFilter, kModelExtension, chosen, sizeof chosen, kDialogTitle)) return;
    loadChosenFile(owner, chosen);
}

void loadModelFile(QWidget* owner, const QString& path) {
    if (!readyToLoad(owner)) return;
    char chosen[sizeof modelFileName];
    if (!storeFileName(owner, path, chosen, sizeof chosen)) return;
    loadChosenFile(owner, chosen);
}

namespace {

// Writes the model to fileName. A name the writer cannot take is refused
// before anything is written.
bool writeModelTo(QWidget* owner, const char* fileName) {
    if (std::strlen(fileName) >= sizeof saveFileName) {
        showError(owner, QString("The file name is too long to save to (at most %1 characters):\n%2")
                             .arg(sizeof saveFileName - 1)
                             .arg(QFile::decodeName(fileName)));
        return false;
    }
    copyFileName(saveFileName, sizeof saveFileName, fileName);
    if (!writeKnowledgeBase()) {
        showError(owner, toWidgetText(errorText));
        return false;
    }
    modelChanged = 0;
    return true;
}

}  // namespace

void saveCommand(QWidget* owner) {
    if (!requireModel(owner)) return;
    storeBuilderEdits();
    writeModelTo(owner, modelFileName);
}

// The model takes the new name only once it is saved under it: a failed Save
// As leaves the name and caption as they were, and the next Save writes the
// model's own file.
void saveAsCommand(QWidget* owner) {
    if (!requireModel(owner)) return;
    char chosen[sizeof modelFileName];
    std::memcpy(chosen, modelFileName, sizeof modelFileName);
    if (!askSaveFileName(owner, kModelFilter, kModelExtension, chosen, sizeof chosen, kDialogTitle)) return;
    storeBuilderEdits();
    if (!writeModelTo(owner, chosen)) return;
    copyFileName(modelFileName, sizeof modelFileName, chosen);
    showModelFileName(owner);
}

void exportCommand(QWidget* owner) {
    if (!requireModel(owner)) return;
    storeBuilderEdits();
    copyFileName(workBuffer, kScratchBufferSize, "export.txt");
    if (!askSaveFileName(owner, "Expert Text^*.txt^", "txt", workBuffer, kScratchBufferSize, kDialogTitle))
        return;
    if (!exportCgikb(workBuffer)) showError(owner, toWidgetText(errorText));
}

}  // namespace infero
