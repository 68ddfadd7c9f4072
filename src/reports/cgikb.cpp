#include "reports/cgikb.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "kb/model.h"

namespace infero {

namespace {

namespace fs = std::filesystem;

const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

void appendElement(std::string& out, const char* tag, const char* text) {
    out += "<!";
    out += tag;
    out += ">\n";
    out += textOrEmpty(text);
    out += "\n<!/";
    out += tag;
    out += ">\n";
}

void appendContext(std::string& out) {
    if (contextText == nullptr) return;
    appendElement(out, "CONTEXT", contextText);
}

void appendDecisions(std::string& out) {
    if (decisionCount == 0) return;
    out += "<!DECISIONS" + std::to_string(decisionCount) + ">\n";
    for (int d = 0; d < decisionCount; ++d) {
        // A decision without text stands as "???" for its whole element, so
        // the next tag follows on the same line.
        if (decisions[d].text == nullptr)
            out += "???";
        else
            appendElement(out, "DEC", decisions[d].text);
    }
    out += "<!/DECISIONS>\n";
}

void appendQuestion(std::string& out, const Question& question) {
    appendElement(out, "QUEST", question.text);
    out += "<!ANSWERS" + std::to_string(question.answerCount) + ">\n";
    for (int a = 0; a < question.answerCount; ++a) appendElement(out, "ANSWER", question.answers[a]);
    out += "<!/ANSWERS>\n";
    appendElement(out, "QUEST?", question.why);
    out += "\n";
}

void appendQuestions(std::string& out) {
    if (questionCount == 0) return;
    out += "<!QUESTIONS" + std::to_string(questionCount) + ">\n";
    for (int q = 0; q < questionCount; ++q) appendQuestion(out, questions[q]);
    out += "<!/QUESTIONS>\n\n";
}

void appendRules(std::string& out) {
    if (ruleCount == 0) return;
    out += "<!RULES" + std::to_string(ruleCount) + ">\n";
    for (int r = 0; r < ruleCount; ++r) {
        appendElement(out, "RULE", rules[r].text);
        appendElement(out, "RULE?", rules[r].why);
        out += "\n";
    }
    out += "<!/RULES>\n\n";
}

// The file is a text file of the desktop it came from: every line feed, also
// the one of a stored CR LF, goes out as CR LF.
std::string withCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string cgikbText() {
    std::string out;
    appendContext(out);
    appendDecisions(out);
    out += "\n";
    appendQuestions(out);
    appendRules(out);
    return withCrLf(out);
}

enum class Written { NotOpened, Failed, Complete };

Written writeFile(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return Written::NotOpened;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? Written::Complete : Written::Failed;
}

bool writeDirectly(const fs::path& path, const std::string& bytes) {
    return writeFile(path, bytes) == Written::Complete;
}

// An existing export is replaced only once the new one is complete, so a full
// disk leaves the old file as it was. Devices and pipes are written directly,
// and so is a file in a folder that takes no new file.
bool replaceFile(const char* fileName, const std::string& bytes) {
    std::error_code error;
    fs::path target = fileName;
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) return writeDirectly(target, bytes);
    if (exists) {
        target = fs::canonical(target, error);
        if (error) return false;
    }
    fs::path partial = target;
    partial += ".partial";
    const Written written = writeFile(partial, bytes);
    if (written == Written::NotOpened) return writeDirectly(target, bytes);
    if (written == Written::Failed) {
        fs::remove(partial, error);
        return false;
    }
    if (exists) fs::permissions(partial, status.permissions(), error);
    fs::rename(partial, target, error);
    if (!error) return true;
    fs::remove(partial, error);
    return false;
}

}  // namespace

int16_t exportCgikb(const char* fileName) {
    if (!replaceFile(fileName, cgikbText())) {
        setErrorText("Couldn't write to file!");
        return 0;
    }
    return 1;
}

}  // namespace infero
