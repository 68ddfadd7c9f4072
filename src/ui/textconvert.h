// The one place where model texts (Windows-1252, CR LF line breaks) meet
// widget texts (UTF-16, LF line breaks).
#pragma once

#include <QByteArray>
#include <QString>

namespace infero {

// Null reads as an empty text.
QString toWidgetText(const char* modelText);

// A character that Windows-1252 cannot hold becomes '?' and *lossless turns
// false, so that the caller can tell the user; otherwise *lossless is true.
QByteArray toModelText(const QString& widgetText, bool* lossless = nullptr);

// The characters of a widget text that Windows-1252 cannot hold, each once,
// in order of first appearance (empty when the text converts losslessly).
QString unencodableCharacters(const QString& widgetText);

}  // namespace infero
