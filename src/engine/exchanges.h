// How a consultation meets the user: two exchanges and one notification.
// A front end (the terminal, the desktop program, a test) installs its own.
#pragma once

#include <cstdint>

namespace infero {

class ConsultationExchanges {
public:
    virtual ~ConsultationExchanges() = default;
    // Puts question q (from 1) to the user and waits for an answer. Returns
    // the answer number (from 1), or -1 when the user aborted or the program
    // was told to quit while it waited. Changes nothing in the model.
    virtual int16_t runQuestionDialog(int16_t q) = 0;
    // Announces reached decision n (from 1). Returns 0 to go on, or
    // RESULT_STOPPED to stop. Changes nothing in the model.
    virtual int16_t runDecisionDialog(int16_t n) = 0;
    // The trail changed: a viewer, if one is open, reloads trailText.
    virtual void refreshTrail() {}
};

// The exchanges the engine uses; null means no front end (every question is
// aborted, every decision goes on).
void installExchanges(ConsultationExchanges* exchanges);
ConsultationExchanges* installedExchanges();

// Installs exchanges for the lifetime of this object (one consultation),
// then puts back the ones installed before.
class ScopedExchanges {
public:
    explicit ScopedExchanges(ConsultationExchanges* exchanges);
    ~ScopedExchanges();
    ScopedExchanges(const ScopedExchanges&) = delete;
    ScopedExchanges& operator=(const ScopedExchanges&) = delete;

private:
    ConsultationExchanges* previous_;
};

}  // namespace infero
