/*
 * Answers message boxes, file dialogs and help requests in place of a user. Each request is
 * recorded before an answer is looked for, so it is kept even when the queue is empty. Opening and
 * saving draw on the same queue of choices, which must therefore be filled in the order the
 * program will ask.
 */
#include "gui_support/scripted_people.h"

namespace infero::testing {

int ScriptedBoxes::answer(QWidget* owner, const QString& title, const QString& text, Buttons buttons) {
    shown.push_back({title.toStdString(), text.toStdString(), buttons, owner});
    if (answers.empty()) return ANSWER_OK;
    int next = answers.front();
    answers.pop_front();
    return next;
}

std::optional<QString> ScriptedFiles::askOpen(QWidget*, const QString& title, const QStringList& filters,
                                              const QString& extension) {
    // Opening has no proposal; a null one is recorded so that proposed keeps one entry per
    // request.
    return next(title, filters, extension, QString());
}

std::optional<QString> ScriptedFiles::askSave(QWidget*, const QString& title, const QStringList& filters,
                                              const QString& extension, const QString& proposal) {
    return next(title, filters, extension, proposal);
}

std::optional<QString> ScriptedFiles::next(const QString& title, const QStringList& filters,
                                           const QString& extension, const QString& proposal) {
    ++asked;
    lastTitle = title;
    lastFilters = filters;
    lastExtension = extension;
    proposed.push_back(proposal);
    if (choices.empty()) return std::nullopt;
    QString choice = choices.front();
    choices.pop_front();
    if (choice.isNull()) return std::nullopt;
    return choice;
}

void RecordedHelp::showTopic(QWidget*, int context) {
    contexts.push_back(context);
}

ScriptedPeople::ScriptedPeople() = default;

}  // namespace infero::testing
