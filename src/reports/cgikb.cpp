#include "reports/cgikb.h"

#include <string>

#include "kb/filebytes.h"
#include "kb/model.h"

namespace infero {

namespace {

// Hands the export's text to the file as it is made; the sink gathers it into
// large writes, so that memory stays small however large the model. The file
// is a text file of the desktop it came from: every line feed, also the one
// of a stored CR LF, goes out as CR LF.
class ExportText {
public:
    explicit ExportText(FileSink& sink) : sink_(sink) {}

    ExportText& operator<<(const char* text) {
        if (text == nullptr) return *this;
        converted_.clear();
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '\n') converted_ += '\r';
            converted_ += *c;
        }
        sink_.append(converted_);
        return *this;
    }
    ExportText& operator<<(const std::string& text) { return *this << text.c_str(); }
    ExportText& operator<<(int count) { return *this << std::to_string(count); }

private:
    FileSink& sink_;
    std::string converted_;
};

// Null texts are written as empty ones.
void appendElement(ExportText& out, const char* tag, const char* text) {
    out << "<!" << tag << ">\n" << text << "\n<!/" << tag << ">\n";
}

void appendContext(ExportText& out) {
    if (contextText == nullptr) return;
    appendElement(out, "CONTEXT", contextText);
}

void appendDecisions(ExportText& out) {
    if (decisionCount == 0) return;
    out << "<!DECISIONS" << decisionCount << ">\n";
    for (int d = 0; d < decisionCount; ++d) {
        // A decision without text stands as "???" for its whole element, so
        // the next tag follows on the same line.
        if (decisions[d].text == nullptr)
            out << "???";
        else
            appendElement(out, "DEC", decisions[d].text);
    }
    out << "<!/DECISIONS>\n";
}

void appendQuestion(ExportText& out, const Question& question) {
    appendElement(out, "QUEST", question.text);
    out << "<!ANSWERS" << question.answerCount << ">\n";
    for (int a = 0; a < question.answerCount; ++a) appendElement(out, "ANSWER", question.answers[a]);
    out << "<!/ANSWERS>\n";
    appendElement(out, "QUEST?", question.why);
    out << "\n";
}

void appendQuestions(ExportText& out) {
    if (questionCount == 0) return;
    out << "<!QUESTIONS" << questionCount << ">\n";
    for (int q = 0; q < questionCount; ++q) appendQuestion(out, questions[q]);
    out << "<!/QUESTIONS>\n\n";
}

void appendRules(ExportText& out) {
    if (ruleCount == 0) return;
    out << "<!RULES" << ruleCount << ">\n";
    for (int r = 0; r < ruleCount; ++r) {
        appendElement(out, "RULE", rules[r].text);
        appendElement(out, "RULE?", rules[r].why);
        out << "\n";
    }
    out << "<!/RULES>\n\n";
}

bool writeCgikb(FileSink& sink) {
    ExportText out(sink);
    appendContext(out);
    appendDecisions(out);
    out << "\n";
    appendQuestions(out);
    appendRules(out);
    return sink.flush();
}

}  // namespace

// The export replaces an existing file only once the new one is complete, as
// a save does, so whatever fails leaves the old file as it was.
int16_t exportCgikb(const char* fileName) {
    if (!replaceFileContents(fileName, writeCgikb)) {
        setErrorText("Couldn't write to file!");
        return 0;
    }
    return 1;
}

}  // namespace infero
