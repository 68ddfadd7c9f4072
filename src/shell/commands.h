// The main window's commands. The main window only routes: each command is
// done by the file that holds it (filecommands.cpp, viewcommands.cpp,
// querycommand.cpp, optimizationsbox.cpp). The owner is the main window.
#pragma once

#include <QWidget>

namespace infero {

void newCommand(QWidget* owner);
void loadCommand(QWidget* owner);
// Load's steps from the chosen file on: for a file named on the command line.
void loadModelFile(QWidget* owner, const QString& path);
void saveCommand(QWidget* owner);
void saveAsCommand(QWidget* owner);
void exportCommand(QWidget* owner);

void builderCommand(QWidget* owner);
void listCommand(QWidget* owner);
void trailCommand(QWidget* owner);
// Cut, Copy or Paste (601, 602, 603) in the Builder's focused field.
void clipboardCommand(int id);

void queryCommand(QWidget* owner);

void showOptimizationsBox(QWidget* owner);

// Shared steps of the commands.

// True when a model is there; otherwise the "Error" box says one is needed.
bool requireModel(QWidget* owner);

// "Model changed: Save?" when the model was edited. False when the command
// must stop: the user cancelled, or chose Yes and the save failed (so that
// nothing replaces a model that is not on disk).
bool askToSaveChanges(QWidget* owner);

// Closes the Builder, List, Explanation and Trail windows, in this order.
void closeModelWindows();

// The Builder writes its fields back into the model, if it is open.
void storeBuilderEdits();

// "Infero - <file name>".
void showModelFileName(QWidget* owner);

}  // namespace infero
