/*
 * Loops compileRule over the model's rules; those before a failure stay compiled.
 */
#include "rules/compile_all.h"

#include "kb/model.h"
#include "rules/compiler.h"

namespace infero {

int16_t compileAllRules() {
    for (int16_t r = 0; r < ruleCount; ++r) {
        if (compileRule(rules[r]) == 0) return r;
    }
    return -1;
}

}  // namespace infero
