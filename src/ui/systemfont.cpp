/*
 * Measures the fixed-pitch system font: its average width, and its ascent, descent and leading
 * added up.
 */
#include "ui/systemfont.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace infero {

CharMetrics measureSystemFont() {
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return {metrics.averageCharWidth(), metrics.height() + metrics.leading()};
}

}  // namespace infero
