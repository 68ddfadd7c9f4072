// The open and save file dialogs, with a seam through which a test chooses
// the file in place of a person.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace infero {

// "Expert Knowledge base^*.rkb^" -> {"Expert Knowledge base (*.rkb)"}: each
// pair of "^"-separated texts is one Qt name filter.
QStringList qtFilters(const char* filter);

// Chooses a file instead of the user: the path, or nothing for Cancel.
class FileDialogAnswerer {
public:
    virtual ~FileDialogAnswerer() = default;
    virtual std::optional<QString> askOpen(QWidget* owner, const QString& title, const QStringList& filters,
                                           const QString& defaultExtension) = 0;
    virtual std::optional<QString> askSave(QWidget* owner, const QString& title, const QStringList& filters,
                                           const QString& defaultExtension, const QString& proposed) = 0;
};

// Asks for an existing file. 1 with the full path in fileName (a buffer of
// fileNameSize bytes, local 8-bit file name encoding); 0 when cancelled or
// when the path does not fit the buffer (then an "Error" box says so),
// fileName untouched.
int16_t askOpenFileName(QWidget* owner, const char* filter, const char* defaultExtension, char* fileName,
                        size_t fileNameSize, const char* title);

// Asks for a file to write, proposing fileName; confirms overwriting an
// existing file. Results as askOpenFileName.
int16_t askSaveFileName(QWidget* owner, const char* filter, const char* defaultExtension, char* fileName,
                        size_t fileNameSize, const char* title);

// Stores the full path of path in fileName as a file dialog stores the
// user's choice: 1, or 0 with the same "Error" box when it does not fit.
int16_t storeFileName(QWidget* owner, const QString& path, char* fileName, size_t fileNameSize);

// Routes every file dialog to answerer for the lifetime of this object.
class ScopedFileDialogAnswerer {
public:
    explicit ScopedFileDialogAnswerer(FileDialogAnswerer* answerer);
    ~ScopedFileDialogAnswerer();
    ScopedFileDialogAnswerer(const ScopedFileDialogAnswerer&) = delete;
    ScopedFileDialogAnswerer& operator=(const ScopedFileDialogAnswerer&) = delete;

private:
    FileDialogAnswerer* previous_;
};

}  // namespace infero
