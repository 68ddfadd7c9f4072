#include "ui/textconvert.h"

#include <array>

namespace infero {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t decodeByte(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    char16_t mapped = kHighControls[byte - 0x80];
    // The undefined bytes pass through as the C1 controls of the same value,
    // so that a text read and written back keeps them.
    return mapped ? mapped : byte;
}

// The byte for a UTF-16 unit, or -1 when Windows-1252 has none.
int encodeUnit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (int i = 0; i < static_cast<int>(kHighControls.size()); ++i) {
        if (kHighControls[i] == unit) return 0x80 + i;
    }
    bool undefinedControl = unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
    return undefinedControl ? unit : -1;
}

}  // namespace

QString toWidgetText(const char* modelText) {
    QString result;
    if (!modelText) return result;
    for (const char* p = modelText; *p; ++p) {
        if (*p == '\r' && p[1] == '\n') continue;
        result.append(QChar(decodeByte(static_cast<unsigned char>(*p))));
    }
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
