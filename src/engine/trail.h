// The trail: the running record of a consultation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace infero {

// Never null once the program has started (or once replaceTrail was called).
extern char* trailText;

// Appends a zero-terminated text to trailText.
void appendTrail(const char* text);

// Replaces trailText by a new block of blockSize bytes (at least the text's
// length + 1) holding text.
void replaceTrail(const char* text, int32_t blockSize);

// The length of trailText, known without counting it.
size_t trailLength();

// Changes whenever trailText is replaced rather than appended to: a viewer
// that showed its first n characters under the same generation needs only
// what follows them.
uint32_t trailGeneration();

// The trail before a consultation has run, each text in a block of 100 bytes.
enum class TrailStart {
    NoModel,         // at start-up: "No model is loaded."
    ModelNotRunning  // after a model is created or loaded: "The model is not running yet."
};
void resetTrail(TrailStart start);

// Tells the trail's viewer (through the installed exchanges) to reload trailText.
void refreshTrail();

}  // namespace infero
