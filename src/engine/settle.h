// Settling decisions without asking, which Decision Depth switches on: a
// decision whose rules can be decided now from the answers and values known.
// Every step returns a result code (0 goes on) and hands its value through
// the last parameter.
#pragma once

#include <cstdint>

namespace infero {

// 1 or 0 when decision n is settled now, -1 when it needs questions.
int16_t settleDecision(int16_t n, int16_t& value);
// Whether a settling runs, so that a proof nested in it can leave it open.
bool settlingRuns();
// A decision whose settling was left open gives -1 at once until the next
// answer (trying again before would meet the same decision being proved):
// the consultation starts with none, and every answer reopens them.
void forgetLeftOpen();
void reopenLeftOpen();
// 1 when a rule of decision n can be decided now and holds.
int16_t canProveNow(int16_t n, int16_t& value);
// A settling of n that began at mark, in a state unchanged since, went
// through every rule of n: cost is what the first of them that needs a
// question needs (0 for none), as estimating the rules again would give.
bool firstNeedKnown(int16_t n, uint64_t mark, int16_t& cost);
// 1 when decision n can be decided now and is not reached.
int16_t cannotProveNow(int16_t n, int16_t& value);

}  // namespace infero
