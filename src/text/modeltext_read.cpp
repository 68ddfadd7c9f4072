/*
 * Turns the text form into a KnowledgeBase in two passes. readLines goes through the lines once,
 * checks their order, numbers and names, and gathers entries that hold views of the source and
 * runs of lines_. build then decodes the entries into allocated blocks; by then names_ is
 * complete, so a rule may refer to a decision or question that comes later in the text. The first
 * failure puts its message in problem_ and ends the work, and read releases what was built, so the
 * caller's model changes only on success. The source text must outlive the reader.
 */
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "kb/blocks.h"
#include "text/modeltext.h"
#include "text/textvalue.h"

namespace infero {

namespace {

// The limits of the .rkb file.
constexpr size_t kMaxCount = 32767;
constexpr size_t kMaxTextLength = 32667;

// One line of a text as written: its line number, the column it starts at
// and its encoded characters, in the text being read.
struct ValueLine {
    int line;
    int column;
    std::string_view encoded;
};

// A text as written: its key's line, then the encoded lines it is made of.
// A text's lines follow each other in the file, so they are a run of the
// reader's lines: a file of many short texts then costs little beyond itself.
struct Value {
    int line = 0;
    uint32_t firstLine = 0;
    uint32_t lineCount = 0;
};

// Names are views of the text being read.
struct AnswerEntry {
    std::string_view name;
    Value text;
};

struct QuestionEntry {
    std::string_view name;
    Value text;
    std::optional<Value> why;
    std::vector<AnswerEntry> answers;
};

// Serves decisions and rules alike. A decision's why stays empty, since readEntry sets owner_ to
// None for it, and a rule's name stays empty because rules take none.
struct Entry {
    std::string_view name;
    Value text;
    std::optional<Value> why;
};

// Tells which entry a coming answer or why line belongs to: the last question, the last rule or
// nothing.
enum class Owner { None, Question, Rule };

// A key line taken apart, such as "question 2 @smoker: Do you smoke?". number is unset and name
// empty where the line leaves them out.
struct KeyLine {
    std::string_view keyword;
    std::optional<long> number;
    std::string_view name;
    std::string_view rest;  // after the colon
    int restColumn = 0;
};

// index counts from 0, into decisions_ or questions_ as isQuestion says; line is kept for the
// message about a second use.
struct NamedItem {
    bool isQuestion;
    int index;
    int line;
};

class TextReader {
public:
    TextReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    bool read(KnowledgeBase& model, ModelTextInfo& info, std::string& problem);

private:
    bool fail(int line, const std::string& message) {
        problem_ = std::string(fileName_) + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool readLines();
    bool readLine(std::string_view line);
    bool readKeyLine(std::string_view line, KeyLine& key);
    bool takeValue(const KeyLine& key, Value& value);
    bool keyNumber(const KeyLine& key, size_t expected, const char* what);
    bool nameOnce(const KeyLine& key, bool isQuestion, int index);
    bool readEntry(const KeyLine& key);

    bool decode(const Value& value, TextKind kind, char*& text,
                std::vector<TextPosition>* positions = nullptr);
    bool build(KnowledgeBase& model);
    std::optional<std::string> reference(std::string_view name, std::string_view answer, bool bare,
                                         std::string& problem);

    std::string_view text_;
    std::string_view fileName_;
    std::string problem_;
    int lineNumber_ = 0;

    std::optional<Value> context_;
    std::vector<Entry> decisions_;
    std::vector<QuestionEntry> questions_;
    std::unordered_set<std::string_view> answerNames_;  // of the last question
    std::vector<Entry> rules_;
    // Decisions and questions share this one map, so a name can stand for only one of them.
    // std::less<> allows lookup by string_view without making a string.
    std::map<std::string, NamedItem, std::less<>> names_;
    Owner owner_ = Owner::None;
    std::vector<ValueLine> lines_;
    // The value that '|' lines add to, or null when none may follow. It may point into an element
    // of a vector above, so it must be cleared before that vector grows.
    Value* openBlock_ = nullptr;
    int lineColumn_ = 1;  // where the current line starts, without its indentation
    std::vector<std::vector<TextPosition>> rulePositions_;
};

std::string_view withoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

std::string_view withoutLeadingBlanks(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

bool TextReader::readLines() {
    std::string_view rest = text_;
    while (!rest.empty()) {
        ++lineNumber_;
        const size_t end = rest.find('\n');
        // The last line may lack its newline: find then gives npos, substr takes all that is left
        // and rest becomes empty.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A file saved with CR LF line ends reads as one with LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!readLine(line)) return false;
    }
    return true;
}

bool TextReader::readLine(std::string_view raw) {
    const std::string_view line = withoutLeadingBlanks(withoutTrailingBlanks(raw));
    // Blank lines and comments return before openBlock_ is cleared, so they may stand between the
    // '|' lines of one text without ending it.
    if (line.empty() || line.front() == '#') return true;
    lineColumn_ = static_cast<int>(line.data() - raw.data()) + 1;
    if (line.front() == '|') {
        if (openBlock_ == nullptr)
            return fail(lineNumber_, "a '|' line must follow a line that ends in ':' (such as 'context:')");
        // Only one blank after '|' is dropped; further ones are part of the text. Trailing blanks
        // are gone already, and a bare '|' gives an empty line.
        std::string_view content = line.substr(1);
        if (!content.empty() && content.front() == ' ') content.remove_prefix(1);
        // The run starts at the first '|' line. Nothing else adds to lines_ while the block is
        // open, so first line and count are enough to find it.
        if (openBlock_->lineCount++ == 0) openBlock_->firstLine = static_cast<uint32_t>(lines_.size());
        // For "  | ab" lineColumn_ is 3 and the content lies 2 bytes further, so its column is 5.
        lines_.push_back(
            {lineNumber_, lineColumn_ + static_cast<int>(content.data() - line.data()), content});
        return true;
    }
    // Cleared before readEntry appends, since growing a vector would move the Value it points to.
    // It also ends the block, so a key with text on its own line takes no '|' lines.
    openBlock_ = nullptr;
    KeyLine key;
    if (!readKeyLine(line, key)) return false;
    return readEntry(key);
}

bool TextReader::readKeyLine(std::string_view line, KeyLine& key) {
    size_t at = 0;
    while (at < line.size() && line[at] >= 'a' && line[at] <= 'z') ++at;
    key.keyword = line.substr(0, at);
    auto skipBlanks = [&] {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    };
    skipBlanks();
    if (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        long number = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            // Stops growing at seven digits, so a long run of digits cannot overflow; such a value
            // is far above kMaxCount and keyNumber refuses it as out of place.
            if (number < 1000000) number = number * 10 + (line[at] - '0');
            ++at;
        }
        key.number = number;
        skipBlanks();
    }
    if (at < line.size() && line[at] == '@') {
        const size_t start = ++at;
        if (at >= line.size() || !isNameStart(line[at]))
            return fail(lineNumber_, "a name begins with a letter or '_' after '@'");
        while (at < line.size() && isNameCharacter(line[at])) ++at;
        key.name = line.substr(start, at - start);
        skipBlanks();
    }
    static const char* const kKeywords[] = {"context", "decision", "question", "answer", "why", "rule"};
    bool known = false;
    for (const char* keyword : kKeywords) known = known || key.keyword == keyword;
    if (!known || at >= line.size() || line[at] != ':')
        return fail(lineNumber_,
                    "expected 'context:', 'decision N:', 'question N:', 'answer N:', 'why:' or 'rule N:' "
                    "(or a '|' line, a '#' comment)");
    std::string_view rest = line.substr(at + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    key.rest = rest;
    // In "rule 1: d2" the text starts 8 bytes in, so an unindented line gives column 9.
    key.restColumn = lineColumn_ + static_cast<int>(rest.data() - line.data());
    return true;
}

// A value on the key's line, or "|" lines after a key whose line ends in ':'.
bool TextReader::takeValue(const KeyLine& key, Value& value) {
    value.line = lineNumber_;
    // An empty rest opens a block but need not get any '|' line: the value then keeps a count of 0
    // and decodes to an empty text.
    if (key.rest.empty()) {
        openBlock_ = &value;
    } else {
        value.firstLine = static_cast<uint32_t>(lines_.size());
        value.lineCount = 1;
        lines_.push_back({lineNumber_, key.restColumn, key.rest});
    }
    return true;
}

bool TextReader::keyNumber(const KeyLine& key, size_t expected, const char* what) {
    // expected is the size after this entry, so the limit is checked before anything is added;
    // build relies on it when it casts counts to int16_t.
    if (expected > kMaxCount) return fail(lineNumber_, std::string("more than 32767 ") + what + "s");
    // A number is optional but must fit its place: after two questions, "question 3:" and
    // "question:" pass and "question 4:" fails.
    if (key.number && static_cast<size_t>(*key.number) != expected)
        return fail(lineNumber_, std::string(what) + " " + std::to_string(expected) + " comes here, not " +
                                     std::to_string(*key.number) + " (numbers are positions, from 1)");
    return true;
}

bool TextReader::nameOnce(const KeyLine& key, bool isQuestion, int index) {
    if (key.name.empty()) return true;
    const auto [found, added] =
        names_.try_emplace(std::string(key.name), NamedItem{isQuestion, index, lineNumber_});
    if (!added)
        return fail(lineNumber_, "the name @" + std::string(key.name) + " is already used on line " +
                                     std::to_string(found->second.line));
    return true;
}

bool TextReader::readEntry(const KeyLine& key) {
    const bool plainKey = key.keyword == "context" || key.keyword == "why";
    if (plainKey && (key.number || !key.name.empty()))
        return fail(lineNumber_, "'" + std::string(key.keyword) + "' takes no number and no name");
    if (key.keyword == "context") {
        if (context_)
            return fail(lineNumber_,
                        "the model has a context already, on line " + std::to_string(context_->line));
        context_.emplace();
        return takeValue(key, *context_);
    }
    if (key.keyword == "decision") {
        if (!keyNumber(key, decisions_.size() + 1, "decision")) return false;
        if (!nameOnce(key, false, static_cast<int>(decisions_.size()))) return false;
        // After a decision neither an answer nor a why is accepted until the next question or
        // rule.
        owner_ = Owner::None;
        decisions_.push_back(Entry{key.name, {}, {}});
        return takeValue(key, decisions_.back().text);
    }
    if (key.keyword == "question") {
        if (!keyNumber(key, questions_.size() + 1, "question")) return false;
        if (!nameOnce(key, true, static_cast<int>(questions_.size()))) return false;
        owner_ = Owner::Question;
        // Answer names need to differ only within one question, so @yes may recur in the next.
        answerNames_.clear();
        questions_.push_back(QuestionEntry{key.name, {}, {}, {}});
        return takeValue(key, questions_.back().text);
    }
    if (key.keyword == "answer") {
        // A why line leaves owner_ as it is, so answers may still follow it.
        if (owner_ != Owner::Question) return fail(lineNumber_, "an answer belongs after its question");
        QuestionEntry& question = questions_.back();
        if (!keyNumber(key, question.answers.size() + 1, "answer")) return false;
        if (!key.name.empty() && !answerNames_.insert(key.name).second)
            return fail(lineNumber_,
                        "the question has an answer named @" + std::string(key.name) + " already");
        question.answers.push_back(AnswerEntry{key.name, {}});
        return takeValue(key, question.answers.back().text);
    }
    if (key.keyword == "why") {
        std::optional<Value>* why = nullptr;
        if (owner_ == Owner::Question) why = &questions_.back().why;
        if (owner_ == Owner::Rule) why = &rules_.back().why;
        if (why == nullptr) return fail(lineNumber_, "a why text belongs after its question or rule");
        if (*why)
            return fail(lineNumber_, "this has a why text already, on line " + std::to_string((*why)->line));
        why->emplace();
        return takeValue(key, **why);
    }
    // readKeyLine lets through only its six keywords, so what is left here is a rule.
    if (!key.name.empty()) return fail(lineNumber_, "a rule takes no name");
    if (!keyNumber(key, rules_.size() + 1, "rule")) return false;
    owner_ = Owner::Rule;
    rules_.push_back(Entry{});
    return takeValue(key, rules_.back().text);
}

// Texts are kept as an .rkb file's reader keeps them: empty ones share one,
// and only a rule text has room to grow in place.
char* storedText(const std::string& bytes, TextKind kind) {
    if (bytes.empty()) return sharedEmptyText();
    if (kind == TextKind::Rule) return newText(bytes.c_str());
    // One byte more than the text, for the terminator. memcpy does not write it, so the code
    // counts on that byte of the block being zero.
    auto* block = static_cast<char*>(allocBlock(1, static_cast<int32_t>(bytes.size() + 1)));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// Turns a name into its numbered form: @flu, the first decision, gives d1, and @smoker=no, with no
// as answer 2 of question 3, gives q3a2. Outside the bare case below, nullopt comes with a message
// in problem.
std::optional<std::string> TextReader::reference(std::string_view name, std::string_view answer, bool bare,
                                                 std::string& problem) {
    const auto found = names_.find(name);
    // A bare name that is no question is not an error here: problem stays untouched, so the caller
    // can tell it from a failed reference.
    if (bare && (found == names_.end() || !found->second.isQuestion)) return std::nullopt;
    if (found == names_.end()) {
        problem = "no decision or question is named @" + std::string(name);
        return std::nullopt;
    }
    const NamedItem& item = found->second;
    if (!item.isQuestion) {
        if (!answer.empty()) {
            problem = "@" + std::string(name) + " is a decision; only a question takes '=answer'";
            return std::nullopt;
        }
        return "d" + std::to_string(item.index + 1);
    }
    // This check also keeps an empty word from matching an answer without a name in the loop
    // below.
    if (answer.empty()) {
        problem =
            "@" + std::string(name) + " is a question: name its answer, as in @" + std::string(name) + "=yes";
        return std::nullopt;
    }
    const QuestionEntry& question = questions_[item.index];
    size_t answerNumber = 0;
    for (size_t a = 0; a < question.answers.size(); ++a)
        if (question.answers[a].name == answer) answerNumber = a + 1;
    if (answerNumber == 0 && answer.find_first_not_of("0123456789") == std::string_view::npos &&
        answer.size() <= 5)
        answerNumber = std::stoul(std::string(answer));
    if (answerNumber == 0) {
        problem = "question @" + std::string(name) + " has no answer named " + std::string(answer);
        return std::nullopt;
    }
    return "q" + std::to_string(item.index + 1) + "a" + std::to_string(answerNumber);
}

bool TextReader::decode(const Value& value, TextKind kind, char*& text,
                        std::vector<TextPosition>* positions) {
    std::string bytes;
    bool first = true;
    const ReferenceLookup lookup = [this](std::string_view name, std::string_view answer, bool bare,
                                          std::string& problem) {
        return reference(name, answer, bare, problem);
    };
    // A value without lines, such as a missing context or why, skips the loop and becomes the
    // empty text.
    for (uint32_t i = 0; i < value.lineCount; ++i) {
        const ValueLine& line = lines_[value.firstLine + i];
        if (!first) {
            bytes += "\r\n";
            // positions must keep one entry for each byte. The two bytes of the line break are
            // given the start of the line after it: "ab" and "cd" make six bytes and six
            // positions.
            if (positions != nullptr) positions->resize(bytes.size(), TextPosition{line.line, line.column});
        }
        first = false;
        std::string problem;
        std::vector<int> offsets;
        if (!decodeTextLine(line.encoded, kind, lookup, bytes, problem, positions ? &offsets : nullptr))
            return fail(line.line, problem);
        if (positions != nullptr)
            for (int offset : offsets) positions->push_back({line.line, line.column + offset});
    }
    // Counts decoded bytes with the line breaks, not bytes as written, and reports the key's line
    // since no single line is at fault.
    if (bytes.size() > kMaxTextLength)
        return fail(value.line, "the text is too long: " + std::to_string(bytes.size()) +
                                    " bytes, at most 32667 fit a model file");
    text = storedText(bytes, kind);
    return true;
}

// Arrays and counts go in together, so that a model left half-built by a
// failure can always be released.
bool TextReader::build(KnowledgeBase& model) {
    if (!decode(context_.value_or(Value{}), TextKind::Plain, model.contextText)) return false;
    model.decisions =
        static_cast<Decision*>(allocBlock(static_cast<int32_t>(decisions_.size()), sizeof(Decision)));
    model.decisionCount = static_cast<int16_t>(decisions_.size());
    for (size_t d = 0; d < decisions_.size(); ++d)
        if (!decode(decisions_[d].text, TextKind::Plain, model.decisions[d].text)) return false;
    model.questions =
        static_cast<Question*>(allocBlock(static_cast<int32_t>(questions_.size()), sizeof(Question)));
    model.questionCount = static_cast<int16_t>(questions_.size());
    for (size_t q = 0; q < questions_.size(); ++q) {
        const QuestionEntry& entry = questions_[q];
        Question& question = model.questions[q];
        if (!decode(entry.text, TextKind::Plain, question.text)) return false;
        if (!decode(entry.why.value_or(Value{}), TextKind::Plain, question.why)) return false;
        question.answers =
            static_cast<char**>(allocBlock(static_cast<int32_t>(entry.answers.size()), sizeof(char*)));
        question.answerCount = static_cast<int16_t>(entry.answers.size());
        for (size_t a = 0; a < entry.answers.size(); ++a)
            if (!decode(entry.answers[a].text, TextKind::Plain, question.answers[a])) return false;
    }
    model.rules = static_cast<Rule*>(allocBlock(static_cast<int32_t>(rules_.size()), sizeof(Rule)));
    model.ruleCount = static_cast<int16_t>(rules_.size());
    for (size_t r = 0; r < rules_.size(); ++r) {
        rulePositions_.emplace_back();
        if (!decode(rules_[r].text, TextKind::Rule, model.rules[r].text, &rulePositions_.back()))
            return false;
        if (!decode(rules_[r].why.value_or(Value{}), TextKind::Plain, model.rules[r].why)) return false;
    }
    return true;
}

bool TextReader::read(KnowledgeBase& model, ModelTextInfo& info, std::string& problem) {
    KnowledgeBase built;
    if (!readLines() || !build(built)) {
        releaseModel(built);
        problem = problem_;
        return false;
    }
    // The blocks pass to the caller here; built is not released, as both now point to the same
    // arrays.
    model = built;
    info = ModelTextInfo{};
    for (const Entry& d : decisions_) info.decisionNames.emplace_back(d.name);
    for (const QuestionEntry& q : questions_) {
        info.questionNames.emplace_back(q.name);
        std::vector<std::string>& answerNames = info.answerNames.emplace_back();
        // Unnamed answers at the end are dropped: yes, none, no, none gives three entries, the
        // second empty.
        size_t named = q.answers.size();
        while (named > 0 && q.answers[named - 1].name.empty()) --named;
        for (size_t a = 0; a < named; ++a) answerNames.emplace_back(q.answers[a].name);
    }
    for (const Entry& r : rules_) info.ruleLines.push_back(r.text.line);
    info.rulePositions = std::move(rulePositions_);
    return true;
}

}  // namespace

bool modelFromText(std::string_view text, std::string_view fileName, KnowledgeBase& model,
                   ModelTextInfo& info, std::string& problem) {
    // The reader lives only for this call; read copies the names into info as strings, so nothing
    // handed back is a view of text.
    TextReader reader(text, fileName);
    return reader.read(model, info, problem);
}

}  // namespace infero
