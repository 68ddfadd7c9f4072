// Answers given in advance, as numbers or by the short names of a text model.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "text/modeltext.h"

namespace infero {

// The question named by a number ("3") or a short name ("lights"), and its
// answer by number ("2") or name ("dim"), in the model in memory. false with
// the message in problem.
bool resolveAnswer(std::string_view question, std::string_view answer, const ModelTextInfo& names, int& q,
                   int& a, std::string& problem);

// The decision named as "D5", "d5", "5" or "@battery_dead". false with the
// message in problem.
bool resolveDecision(std::string_view decision, const ModelTextInfo& names, int& d, std::string& problem);

// Every answer names a question of the model in memory and one of its
// answers. false with the first that does not in problem ("Q:A: why").
bool checkAnswers(const std::map<int, int>& answers, std::string& problem);

}  // namespace infero
