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

}  // namespace infero
