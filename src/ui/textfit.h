// Texts that fit their controls. A template's sizes come from one font; a
// font whose letters are shaped otherwise (or a size that rounds its base
// units down) can leave a text a few pixels wider than its control, which Qt
// would cut or wrap.
#pragma once

#include <QWidget>

namespace infero {

// Widens a one-line static text, radio button or check box whose text does
// not fit on its line by as much as the text needs: to the right (then to
// the left, where a field beside it stops it), to the left for right-aligned
// text, to both sides for centred text. It never widens into another control
// beside it (decorations apart) nor past its dialog's edge, and never
// narrows: a shorter text later keeps the room.
void fitControlText(QWidget* control);

}  // namespace infero
