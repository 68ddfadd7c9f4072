/*
 * Copies the global model's texts into strings of their own, so the result can still be compared
 * after the model has been changed or released.
 */
#include "support/model_texts.h"

#include "kb/model.h"

namespace infero::testing {

namespace {

// Keeps a null text apart from an empty one: null gives nullopt, an empty text gives an empty
// string.
Text textOf(const char* text) {
    return text == nullptr ? Text() : Text(text);
}

}  // namespace

ModelTexts currentTexts() {
    ModelTexts texts;
    texts.context = textOf(contextText);
    for (int i = 0; i < decisionCount; ++i) texts.decisions.push_back(textOf(decisions[i].text));
    for (int i = 0; i < questionCount; ++i) {
        const Question& q = questions[i];
        QuestionTexts question{textOf(q.text), textOf(q.why), {}};
        for (int a = 0; a < q.answerCount; ++a) question.answers.push_back(textOf(q.answers[a]));
        texts.questions.push_back(question);
    }
    for (int i = 0; i < ruleCount; ++i) texts.rules.push_back({textOf(rules[i].text), textOf(rules[i].why)});
    return texts;
}

}  // namespace infero::testing
