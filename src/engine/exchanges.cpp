/*
 * Holds the exchanges in use through one pointer it does not own; ScopedExchanges objects must end
 * in reverse order to restore the right one.
 */
#include "engine/exchanges.h"

namespace infero {

namespace {
ConsultationExchanges* current = nullptr;
}

void installExchanges(ConsultationExchanges* exchanges) {
    current = exchanges;
}

ConsultationExchanges* installedExchanges() {
    return current;
}

ScopedExchanges::ScopedExchanges(ConsultationExchanges* exchanges) : previous_(current) {
    current = exchanges;
}

ScopedExchanges::~ScopedExchanges() {
    current = previous_;
}

}  // namespace infero
