/*
 * Builds the report in one string that each helper extends in place: context, decisions, questions
 * with their answers, then rules. buildListing sets this order and calls full before each item;
 * the first true ends the build with the error text already set.
 */
#include "reports/listing.h"

#include <string>

#include "kb/model.h"

namespace infero {

namespace {

// A listing longer than this is too big to show. The text itself grows as
// needed; the limit is tested before each item only, so a long last item can
// still take the listing past it.
constexpr size_t kListingLimit = 59000;

// Exactly 59000 bytes still pass. The error text is set here, so the caller just returns 0.
bool full(const std::string& listing) {
    if (listing.size() <= kListingLimit) return false;
    setErrorText("Buffer too small");
    return true;
}

void appendContext(std::string& listing) {
    if (contextText == nullptr) return;
    listing += "Context '";
    listing += contextText;
    listing += "'\r\n\r\n";
}

// Decision 3 without text gives the bare line D3, whereas a question without text shows empty
// quotes.
void appendDecision(std::string& listing, int number, const Decision& decision) {
    listing += "D" + std::to_string(number);
    if (decision.text != nullptr) {
        listing += ": '";
        listing += decision.text;
        listing += "'";
    }
    listing += "\r\n";
}

void appendQuestionHead(std::string& listing, int number, const Question& question) {
    listing += "Q" + std::to_string(number) + ": '";
    listing += textOrEmpty(question.text);
    listing += "'\r\n    Why '";
    listing += textOrEmpty(question.why);
    listing += "'\r\n\r\n";
}

void appendAnswer(std::string& listing, int number, const char* answer) {
    // The letter marks the first answer; two blanks keep the others aligned under it.
    listing += number == 1 ? "A " : "  ";
    listing += std::to_string(number) + " '";
    listing += textOrEmpty(answer);
    listing += "'\r\n";
}

void appendRule(std::string& listing, int number, const Rule& rule) {
    listing += "Rule" + std::to_string(number) + "\r\nWhy '";
    listing += textOrEmpty(rule.why);
    listing += "'\r\n      ";
    listing += textOrEmpty(rule.text);
    listing += "\r\n\r\n";
}

}  // namespace

int16_t buildListing(std::string& listing) {
    // The helpers only append, so old content must go first. After a 0 the part built so far stays
    // in listing.
    listing.clear();
    appendContext(listing);
    // In a model without decisions, questions and rules this is the only test of the context's
    // length.
    if (full(listing)) return 0;
    for (int d = 0; d < decisionCount; ++d) {
        if (full(listing)) return 0;
        appendDecision(listing, d + 1, decisions[d]);
    }
    listing += "\r\n\r\n";
    for (int q = 0; q < questionCount; ++q) {
        if (full(listing)) return 0;
        const Question& question = questions[q];
        appendQuestionHead(listing, q + 1, question);
        for (int a = 0; a < question.answerCount; ++a) {
            if (full(listing)) return 0;
            appendAnswer(listing, a + 1, question.answers[a]);
        }
        listing += "\r\n";
    }
    for (int r = 0; r < ruleCount; ++r) {
        if (full(listing)) return 0;
        appendRule(listing, r + 1, rules[r]);
    }
    return 1;
}

}  // namespace infero
