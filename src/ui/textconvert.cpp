#include "ui/textconvert.h"

#include <cstring>

#include "kb/windows1252.h"

namespace infero {

namespace {

// Every Windows-1252 character lies in the basic plane: one UTF-16 unit.
// The undefined bytes pass through as the C1 controls of the same value, so
// that a text read and written back keeps them.
char16_t decodeByte(unsigned char byte) {
    return static_cast<char16_t>(keptCharacterOfWindows1252(byte));
}

// The byte for a UTF-16 unit, or -1 when Windows-1252 has none.
int encodeUnit(char16_t unit) {
    const std::optional<unsigned char> byte = keptWindows1252Of(unit);
    return byte ? *byte : -1;
}

}  // namespace

QString toWidgetText(const char* modelText) {
    QString result;
    if (!modelText) return result;
    // Written in place: a trail of megabytes passes through here.
    result.resize(static_cast<qsizetype>(std::strlen(modelText)));
    QChar* out = result.data();
    for (const char* p = modelText; *p; ++p) {
        if (*p == '\r' && p[1] == '\n') continue;
        *out++ = QChar(decodeByte(static_cast<unsigned char>(*p)));
    }
    result.truncate(out - result.data());
    return result;
}

QByteArray toModelText(const QString& widgetText, bool* lossless) {
    QByteArray result;
    result.reserve(widgetText.size() + widgetText.count('\n'));
    bool allEncoded = true;
    for (qsizetype i = 0; i < widgetText.size(); ++i) {
        char16_t unit = widgetText.at(i).unicode();
        if (unit == '\n') {
            result.append("\r\n");
            continue;
        }
        if (unit == '\r' && i + 1 < widgetText.size() && widgetText.at(i + 1) == '\n') continue;
        int byte = encodeUnit(unit);
        if (byte < 0 || byte == 0) {
            allEncoded = false;
            result.append('?');
            // A character outside the basic plane is one '?', not two.
            if (QChar::isHighSurrogate(unit) && i + 1 < widgetText.size() &&
                widgetText.at(i + 1).isLowSurrogate())
                ++i;
            continue;
        }
        result.append(static_cast<char>(byte));
    }
    if (lossless) *lossless = allEncoded;
    return result;
}

QString unencodableCharacters(const QString& widgetText) {
    QString found;
    for (qsizetype i = 0; i < widgetText.size(); ++i) {
        QChar unit = widgetText.at(i);
        QString character(unit);
        if (unit.isHighSurrogate() && i + 1 < widgetText.size() && widgetText.at(i + 1).isLowSurrogate())
            character.append(widgetText.at(++i));
        bool encodable = character.size() == 1 && unit.unicode() != 0 && encodeUnit(unit.unicode()) >= 0;
        if (!encodable && !found.contains(character)) found.append(character);
    }
    return found;
}

}  // namespace infero
