// The engine's trail entries: each is formatted, appended to the trail, and
// the trail's viewer told to reload.
#pragma once

#include <cstdint>

namespace infero {

// "Q1: <question>\r\nA2: <answer>\r\n\r\n" for question q answered with answer.
void appendQuestionEntry(int16_t q, int16_t answer);
// Decision n reached by its provedBy rule; the decision text cut to 200 characters.
void appendReachedEntry(int16_t n);
// Decision n not reached; its text cut to 200 characters when cut is true, else whole.
void appendNotReachedEntry(int16_t n, bool cut);
// The closing entry with the report message in errorText.
void appendFinishEntry();

}  // namespace infero
