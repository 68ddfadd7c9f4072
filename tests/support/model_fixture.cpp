/*
 * Builds a described model in a local KnowledgeBase and hands it to the globals, and takes it out
 * of them again to release it. The fixture clears the globals on both sides of a test, so neither
 * a model nor a changed flag reaches the next one.
 */
#include "support/model_fixture.h"

#include "kb/blocks.h"

namespace infero::testing {

void installTestModel(const ModelSpec& spec) {
    KnowledgeBase model;
    // A spec without a context gives a null text, which is not the same as an empty context.
    model.contextText = spec.context ? newText(spec.context->c_str()) : nullptr;
    // The model keeps its counts in 16 bits, so a spec must stay within 32767 entries in each
    // list.
    model.decisionCount = static_cast<int16_t>(spec.decisions.size());
    model.decisions = static_cast<Decision*>(allocBlock(model.decisionCount, sizeof(Decision)));
    for (size_t i = 0; i < spec.decisions.size(); ++i)
        model.decisions[i].text = newText(spec.decisions[i].c_str());
    model.questionCount = static_cast<int16_t>(spec.questions.size());
    model.questions = static_cast<Question*>(allocBlock(model.questionCount, sizeof(Question)));
    for (size_t i = 0; i < spec.questions.size(); ++i) {
        const QuestionSpec& q = spec.questions[i];
        Question& record = model.questions[i];
        record.text = newText(q.text.c_str());
        record.why = newText(q.why.c_str());
        record.answerCount = static_cast<int16_t>(q.answers.size());
        record.answers = static_cast<char**>(allocBlock(record.answerCount, sizeof(char*)));
        for (size_t a = 0; a < q.answers.size(); ++a) record.answers[a] = newText(q.answers[a].c_str());
    }
    model.ruleCount = static_cast<int16_t>(spec.rules.size());
    model.rules = static_cast<Rule*>(allocBlock(model.ruleCount, sizeof(Rule)));
    for (size_t i = 0; i < spec.rules.size(); ++i) {
        model.rules[i].text = newText(spec.rules[i].text.c_str());
        model.rules[i].why = newText(spec.rules[i].why.c_str());
    }
    // The globals are touched last, when all texts and arrays are in place.
    installModel(model);
}

void clearTestModel() {
    KnowledgeBase model = takeModel();
    releaseModel(model);
    modelLoaded = modelChanged = consulting = failedRule = 0;
    // Of the flags reset here, this is the one that starts as 1.
    shortCircuit = 1;
    depthOptimization = 0;
    errorText[0] = '\0';
}

void ModelTest::SetUp() {
    initBuffers();
    clearTestModel();
}

void ModelTest::TearDown() {
    clearTestModel();
}

}  // namespace infero::testing
