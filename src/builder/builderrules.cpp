// The Rules page: a rule text split into its IF text and THEN decision
// number, joined back only when the user changed one of them; a line under
// the IF field says whether the rule as typed compiles.
#include <vector>

#include "builder/builderids.h"
#include "builder/builderwindow.h"
#include "kb/model.h"
#include "lint/lint.h"
#include "rules/ruletext.h"
#include "ui/controls.h"
#include "ui/textconvert.h"

namespace infero {

namespace {

// What the lint finds in the rule as typed, compiling it on a scratch
// record, never into the model's rules: the first finding, and how many more.
QString lintStatus(int16_t ruleIndex, const std::string& text) {
    const std::vector<LintFinding> findings = lintRuleText(ruleIndex, text.c_str());
    if (findings.empty()) return "The rule compiles.";
    const LintFinding& first = findings.front();
    QString status = QString("%1: %2")
                         .arg(first.severity == LintSeverity::Error ? "Error" : "Warning")
                         .arg(toWidgetText(first.message.c_str()));
    if (findings.size() > 1) status += QString(" (and %1 more)").arg(findings.size() - 1);
    return status;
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
    if (untouchedEmptyRule) {
        status = "";
    } else if (!ifTextSurvivesJoining(ifText)) {
        status = "The IF text holds \"then\": the condition would end there.";
    } else {
        status = lintStatus(currentRule_, joinRuleText(ifText, thenText));
    }
    // The line holds one line of text under the IF field and keeps its
    // place, whatever its text: the whole of it is its tool tip.
    QWidget* line = controlById(this, ID_RULE_STATUS);
    const QRect place = line->geometry();
    setControlText(this, ID_RULE_STATUS, status);
    line->setGeometry(place);
    line->setToolTip(status);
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
