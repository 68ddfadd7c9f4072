// The Rules page: a rule text split into its IF text and THEN decision
// number, joined back only when the user changed one of them; a line under
// the IF field says whether the rule as typed compiles.
#include <cstring>

#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/model.h"
#include "rules/compiler.h"
#include "rules/ruletext.h"
#include "ui/controls.h"
#include "ui/textconvert.h"

namespace infero {

namespace {

// Compiles the rule on a scratch record, never into the model's rules; the
// compiler's message is given back and errorText left as it was.
bool compilesAsTyped(const std::string& text, int16_t number, std::string& message) {
    char kept[kErrorTextSize];
    std::memcpy(kept, errorText, sizeof kept);
    std::string scratchText = text;
    Rule scratch{};
    scratch.text = scratchText.data();
    scratch.number = number;
    const bool compiles = compileRule(scratch) == 1;
    message = errorText;
    releaseCompiled(scratch);
    std::memcpy(errorText, kept, sizeof kept);
    return compiles;
}

std::string asBytes(const QByteArray& text) {
    return std::string(text.constData(), static_cast<size_t>(text.size()));
}

}  // namespace

void BuilderWindow::showRule() {
    const Rule& rule = rules[currentRule_];
    const RuleFields fields = splitRuleText(rule.text);
    fill(ID_RULE_IF, fields.ifText.c_str());
    fill(ID_RULE_THEN, fields.thenText.c_str());
    fill(ID_RULE_WHY, rule.why);
    showRuleStatus();
}

// An untouched rule keeps its text byte for byte, whatever its form.
void BuilderWindow::storeRule() {
    Rule& rule = rules[currentRule_];
    if (edited(ID_RULE_IF) || edited(ID_RULE_THEN)) {
        const std::string text =
            joinRuleText(asBytes(fieldText(ID_RULE_IF)), asBytes(fieldText(ID_RULE_THEN)));
        replaceText(rule.text, text.c_str());
        edited_.erase(ID_RULE_IF);
        edited_.erase(ID_RULE_THEN);
    }
    storeField(ID_RULE_WHY, rule.why);
}

void BuilderWindow::showRuleStatus() {
    const std::string ifText = asBytes(fieldText(ID_RULE_IF));
    const std::string thenText = asBytes(fieldText(ID_RULE_THEN));
    const bool untouchedEmptyRule =
        currentRule_ < ruleCount && rules[currentRule_].text == nullptr && ifText.empty() && thenText.empty();
    QString status;
    std::string message;
    if (untouchedEmptyRule) {
        status = "";
    } else if (!ifTextSurvivesJoining(ifText)) {
        status = "The IF text holds \"then\": the condition would end there.";
    } else if (compilesAsTyped(joinRuleText(ifText, thenText), static_cast<int16_t>(currentRule_ + 1),
                               message)) {
        status = "The rule compiles.";
    } else {
        status = "Does not compile: " + toWidgetText(message.c_str());
    }
    setControlText(this, ID_RULE_STATUS, status);
}

void BuilderWindow::showRuleOnRequest(int16_t index) {
    if (index < 0 || index >= ruleCount) return;
    currentRule_ = index;
    showRule();
    setNumberBox(index + 1);
    checkDisplay();
    numberEdited(BuilderPage::Rules) = false;
    showGroupsOf(BuilderPage::Rules);
    setPageTexts(BuilderPage::Rules);
    builderPage_ = BuilderPage::Rules;
    setChecked(this, ID_PAGE_RULES, true);
}

void BuilderWindow::addRuleCommand() {
    storeEdits();
    std::optional<RecordEdit> edit = addRule(currentRule_);
    if (refuseFullList(edit.has_value(), "rules")) return;
    currentRule_ = edit->shownAfter;
    record(std::move(edit));
    setNumberBox(currentRule_ + 1);
    fill(ID_RULE_IF, nullptr);
    fill(ID_RULE_THEN, nullptr);
    fill(ID_RULE_WHY, nullptr);
    showRuleStatus();
    checkDisplay();
    numberEdited(BuilderPage::Rules) = false;
}

void BuilderWindow::deleteRuleCommand() {
    if (ruleCount == 0) return;
    storeEdits();
    record(deleteRule(currentRule_));
    currentRule_ = 0;
    showRule();
    setNumberBox(1);
}

}  // namespace infero
