/*
 * Turns a request for a file name into a path stored in the caller's buffer. The request's texts
 * are converted for Qt and handed to the answerer in force, an installed one or else Qt's own
 * dialog. The chosen path then gets its extension, is made absolute and must pass a length check
 * before it is copied. The answerer in force is one file-wide pointer, which a scoped object swaps
 * and later puts back.
 */
#include "ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <cstring>

#include "ui/messagebox.h"

namespace infero {

namespace {

FileDialogAnswerer* installedAnswerer = nullptr;

class RealFileDialogs : public FileDialogAnswerer {
public:
    std::optional<QString> askOpen(QWidget* owner, const QString& title, const QStringList& filters,
                                   const QString& defaultExtension) override {
        QFileDialog dialog(owner, title);
        prepare(dialog, filters, defaultExtension);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }

    std::optional<QString> askSave(QWidget* owner, const QString& title, const QStringList& filters,
                                   const QString& defaultExtension, const QString& proposed) override {
        QFileDialog dialog(owner, title);
        prepare(dialog, filters, defaultExtension);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!proposed.isEmpty()) dialog.selectFile(proposed);
        return run(dialog);
    }

private:
    static void prepare(QFileDialog& dialog, const QStringList& filters, const QString& defaultExtension) {
        // The filters must be set before one is selected, since the selection is looked up among
        // them.
        dialog.setNameFilters(filters);
        if (!filters.isEmpty()) dialog.selectNameFilter(filters.first());
        dialog.setDefaultSuffix(defaultExtension);
    }

    static std::optional<QString> run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().first();
    }
};

FileDialogAnswerer& answerer() {
    static RealFileDialogs real;
    return installedAnswerer ? *installedAnswerer : real;
}

// The answerer's choice with the default extension added when the name has
// none, as the real dialog does.
QString withDefaultExtension(const QString& path, const char* defaultExtension) {
    // Only the part after the last dot counts as an extension: with "rkb", "rules" becomes
    // "rules.rkb" but "v1.2" stays as it is.
    if (!defaultExtension || !*defaultExtension || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + '.' + QString::fromLatin1(defaultExtension);
}

// The extension is added before the length is checked, so its characters count against the buffer
// too.
int16_t storeChoice(QWidget* owner, const QString& path, const char* defaultExtension, char* fileName,
                    size_t fileNameSize) {
    return storeFileName(owner, withDefaultExtension(path, defaultExtension), fileName, fileNameSize);
}

}  // namespace

int16_t storeFileName(QWidget* owner, const QString& path, char* fileName, size_t fileNameSize) {
    QByteArray encoded = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // The terminating zero needs a byte as well: a buffer of 260 takes at most 259 encoded bytes.
    if (static_cast<size_t>(encoded.size()) >= fileNameSize) {
        messageBox(owner, "Error",
                   QString("The file name is too long (at most %1 characters):\n%2")
                       .arg(fileNameSize - 1)
                       .arg(QFile::decodeName(encoded)));
        return 0;
    }
    std::memcpy(fileName, encoded.constData(), encoded.size() + 1);
    return 1;
}

QStringList qtFilters(const char* filter) {
    QStringList parts = QString::fromLatin1(filter).split('^');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // "A^*.a^^" splits into "A", "*.a", "", "": the empty pair ends the list. A single
        // trailing "^" leaves one unpaired text, which the loop condition already drops.
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one filter with spaces: "*.a;*.b" becomes "*.a *.b".
        patterns.replace(';', ' ');
        filters.append(QString("%1 (%2)").arg(parts[i], patterns));
    }
    return filters;
}

int16_t askOpenFileName(QWidget* owner, const char* filter, const char* defaultExtension, char* fileName,
                        size_t fileNameSize, const char* title) {
    std::optional<QString> chosen = answerer().askOpen(owner, QString::fromLatin1(title), qtFilters(filter),
                                                       QString::fromLatin1(defaultExtension));
    if (!chosen) return 0;
    return storeChoice(owner, *chosen, defaultExtension, fileName, fileNameSize);
}

int16_t askSaveFileName(QWidget* owner, const char* filter, const char* defaultExtension, char* fileName,
                        size_t fileNameSize, const char* title) {
    // fileName is read here as well as written later, so it must hold a zero-terminated name on
    // entry, possibly an empty one.
    std::optional<QString> chosen =
        answerer().askSave(owner, QString::fromLatin1(title), qtFilters(filter),
                           QString::fromLatin1(defaultExtension), QFile::decodeName(fileName));
    if (!chosen) return 0;
    return storeChoice(owner, *chosen, defaultExtension, fileName, fileNameSize);
}

// Keeping the previous pointer lets these objects nest, provided they end in the reverse order of
// their creation. The answerer is not owned and must outlive this object; null brings the real
// dialogs back meanwhile.
ScopedFileDialogAnswerer::ScopedFileDialogAnswerer(FileDialogAnswerer* answerer)
    : previous_(installedAnswerer) {
    installedAnswerer = answerer;
}

ScopedFileDialogAnswerer::~ScopedFileDialogAnswerer() {
    installedAnswerer = previous_;
}

}  // namespace infero
