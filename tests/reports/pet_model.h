// The small pet model that the listing and export examples are written against.
#pragma once

#include "kb/blocks.h"
#include "support/model_fixture.h"

namespace infero::testing {

inline ModelSpec petModel() {
    return {
        .context = "Choosing a pet",
        .decisions = {"Get a cat", "Get a dog"},
        .questions = {{"Is there a garden?", {"Yes", "No"}, "A dog needs room to run"}},
        .rules = {{"IF q1a1 THEN D2", "A garden suits a dog"}, {"IF q1a2 THEN D1", "A flat suits a cat"}}};
}

// Leaves a text of the installed model null, as a model fresh from New has it.
inline void dropText(char*& text) {
    freeBlock(text);
    text = nullptr;
}

}  // namespace infero::testing
