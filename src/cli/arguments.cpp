/*
 * Turns the words of the command line into an Arguments value, in two steps on one Parser.
 * readWords goes through the words from left to right, hands options to option, which stores their
 * values, and collects the rest in positional. Checks that depend on the command wait for command,
 * because an option may stand before the command word. The first failure puts its message into
 * problem and ends the parsing. Requests for help or the version are settled between the two
 * steps, so they need no command.
 */
#include "cli/arguments.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace infero {

const char* const kUsage =
    "Usage: infero-cli [--raw] COMMAND FILE ...\n"
    "\n"
    "A model FILE is an .rkb file or the model's text form (see to-text).\n"
    "\n"
    "Commands:\n"
    "  compile FILE                compile every rule and show its code or its error\n"
    "  check FILE                  compile every rule and show only the errors\n"
    "  lint FILE                   find the mistakes of a model before it is consulted\n"
    "  list FILE                   write the listing of the whole model\n"
    "  export FILE OUT.txt         write the model as CGIKB text to OUT.txt\n"
    "  to-text FILE                write the model in its text form\n"
    "  from-text FILE.txt OUT.rkb  build the .rkb file of a model's text form\n"
    "  consult FILE [OPTIONS]      consult the model\n"
    "  test SUITE                  run the cases of a test suite\n"
    "  test --generate FILE        write a suite that tries every rule both ways\n"
    "  why-not FILE --answers ... D  the fewest answer changes that reach decision D\n"
    "                              (or, when it is reached, that block it)\n"
    "\n"
    "Consult options:\n"
    "  --answers Q:A[,Q:A...]  answer question Q with answer A; any other question aborts\n"
    "  --stop-at N             stop at the N-th reached decision, go on at all others\n"
    "  --short-circuit on|off  Short Circuit Optimization (default on)\n"
    "  --depth on|off          Decision Depth Optimization (default off)\n"
    "  --trail PATH|-          write the trail to PATH, or to standard output for -\n"
    "  --json                  write the decisions reached and the report as JSON\n"
    "Without --answers and --stop-at every question and decision is put to you; with\n"
    "them the decisions reached are written to standard output. Questions and answers\n"
    "are numbers, or @name and @name=answer for a text model with names.\n"
    "why-not takes --answers, --short-circuit and --depth.\n"
    "\n"
    "Options:\n"
    "  --raw                   write model texts as stored (Windows-1252), not as UTF-8\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "Exit status: 0 done; 1 a rule did not compile, lint found an error, a test case\n"
    "failed, the text form has an error, the listing is too big or the export failed;\n"
    "2 wrong call; 64 a rule did not compile before a consultation; 65 the model\n"
    "file cannot be read. A consultation exits with its result code.\n";

namespace {

// The views in words and positional point into argv, and problem refers to the caller's string, so
// both must outlive the parser; the texts that go into arguments are copied into strings of its
// own.
struct Parser {
    Parser(int argc, char** argv, std::string& failure) : words(argv + 1, argv + argc), problem(failure) {}

    std::vector<std::string_view> words;
    // Index of the first unread word. takeValue advances it as well, so a word taken as an
    // option's value is not read again by readWords.
    size_t next = 0;
    std::string& problem;
    Arguments arguments;
    std::vector<std::string_view> positional;
    bool consultOptionSeen = false;  // an option of consult or why-not
    bool consultOnlySeen = false;    // an option of consult only
    bool helpAsked = false;
    bool versionAsked = false;

    bool fail(std::string message) {
        problem = std::move(message);
        return false;
    }

    // The value of an option, given as --name=value or as the next word.
    bool takeValue(std::string_view name, std::optional<std::string_view> inlineValue,
                   std::string_view& value) {
        // A value after = is taken even when empty. Otherwise the next word is taken whatever it
        // looks like: in --trail - the lone dash is the value, and a word such as --json would be
        // too.
        if (inlineValue) {
            value = *inlineValue;
            return true;
        }
        if (next >= words.size()) return fail("option " + std::string(name) + " needs a value");
        value = words[next++];
        return true;
    }

    bool onOff(std::string_view name, std::string_view value, bool& flag) {
        if (value == "on" || value == "off") {
            flag = value == "on";
            return true;
        }
        return fail("option " + std::string(name) + " takes on or off, not '" + std::string(value) + "'");
    }

    // Accepts the text only if the number fills it: 12 passes, while 12x stops before the end and
    // fails. from_chars takes a minus sign but no plus sign or leading blank, and a number too
    // large for long gives an error.
    static bool number(std::string_view text, long& value) {
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        return error == std::errc() && stop == end && !text.empty();
    }

    // @question=answer or @question:answer, both by name or number.
    bool namedAnswer(std::string_view pair) {
        // The first = or : splits the pair: in @size=2 split is 5, which gives the name size and
        // the answer 2. A later = or : belongs to the answer.
        const size_t split = pair.find_first_of("=:");
        // split < 2 refuses an empty name as in @=2, and split + 1 >= pair.size() an empty answer
        // as in @size=.
        if (pair.size() < 2 || split == std::string_view::npos || split < 2 || split + 1 >= pair.size())
            return fail("--answers takes Q:A or @question=answer, not '" + std::string(pair) + "'");
        arguments.namedAnswers.emplace_back(std::string(pair.substr(1, split - 1)),
                                            std::string(pair.substr(split + 1)));
        return true;
    }

    // Replaces the answers of an earlier --answers instead of adding to them. Numbered pairs go
    // into the map, where a later pair for the same question wins; pairs starting with @ are kept
    // as text in the order given. An empty value gives no answers, and a comma at the very end is
    // accepted, but an empty pair before another comma fails.
    bool answerList(std::string_view value) {
        arguments.answers.clear();
        arguments.namedAnswers.clear();
        while (!value.empty()) {
            const size_t comma = value.find(',');
            const std::string_view pair = value.substr(0, comma);
            if (!pair.empty() && pair[0] == '@') {
                if (!namedAnswer(pair)) return false;
                if (comma == std::string_view::npos) break;
                value.remove_prefix(comma + 1);
                continue;
            }
            const size_t colon = pair.find(':');
            long question = 0;
            long answer = 0;
            // The bounds lie within a signed 16-bit number, so the casts to int below lose
            // nothing. The tests run from left to right, so without a colon no part is parsed.
            if (colon == std::string_view::npos || !number(pair.substr(0, colon), question) ||
                !number(pair.substr(colon + 1), answer) || question < 1 || question > 32767 ||
                answer < -32768 || answer > 32767)
                return fail("--answers takes Q:A[,Q:A...] with question numbers from 1, not '" +
                            std::string(pair) + "'");
            arguments.answers[static_cast<int>(question)] = static_cast<int>(answer);
            if (comma == std::string_view::npos) break;
            value.remove_prefix(comma + 1);
        }
        return true;
    }

    bool consultOption(std::string_view name, std::string_view value) {
        consultOptionSeen = true;
        // --stop-at and --trail are what sets consultOnlySeen here; the three names tested are
        // also open to why-not. Both flags are judged in command, once the command is known.
        if (name != "--answers" && name != "--short-circuit" && name != "--depth") consultOnlySeen = true;
        if (name == "--answers") {
            arguments.scripted = true;
            return answerList(value);
        }
        if (name == "--stop-at") {
            arguments.scripted = true;
            if (!number(value, arguments.stopAt) || arguments.stopAt < 1)
                return fail("--stop-at takes a decision count from 1, not '" + std::string(value) + "'");
            return true;
        }
        if (name == "--short-circuit") return onOff(name, value, arguments.shortCircuit);
        if (name == "--depth") return onOff(name, value, arguments.depthOptimization);
        if (value.empty()) return fail("--trail needs a file name or -");
        arguments.trailPath = std::string(value);
        return true;
    }

    bool option(std::string_view word) {
        std::optional<std::string_view> inlineValue;
        std::string_view name = word;
        // Splits at the first = only, so --answers=@size=2 gives the value @size=2.
        if (const size_t equals = word.find('='); equals != std::string_view::npos) {
            name = word.substr(0, equals);
            inlineValue = word.substr(equals + 1);
        }
        if (name == "--answers" || name == "--stop-at" || name == "--short-circuit" || name == "--depth" ||
            name == "--trail") {
            std::string_view value;
            return takeValue(name, inlineValue, value) && consultOption(name, value);
        }
        if (inlineValue) return fail("option " + std::string(name) + " takes no value");
        if (name == "--raw") {
            arguments.raw = true;
            return true;
        }
        if (name == "--json") {
            arguments.json = true;
            arguments.scripted = true;
            // --json has no value and does not pass through consultOption, so it sets both flags
            // itself.
            consultOptionSeen = consultOnlySeen = true;
            return true;
        }
        if (name == "--generate") {
            arguments.generate = true;
            return true;
        }
        if (name == "--help" || name == "-h") {
            helpAsked = true;
            return true;
        }
        if (name == "--version") {
            versionAsked = true;
            return true;
        }
        return fail("unknown option " + std::string(word));
    }

    bool readWords() {
        bool optionsEnded = false;
        while (next < words.size()) {
            const std::string_view word = words[next++];
            // After -- a file name may start with a dash. A lone dash counts as a positional word
            // even before that, because of the size test below.
            if (!optionsEnded && word == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
                if (!option(word)) return false;
            } else {
                positional.push_back(word);
            }
        }
        return true;
    }

    struct CommandName {
        const char* name;
        Command command;
        size_t files;  // positional words after the command
        const char* shape;
    };

    bool command() {
        static const CommandName kCommands[] = {
            {"compile", Command::Compile, 1, " takes one model file"},
            {"check", Command::Check, 1, " takes one model file"},
            {"list", Command::List, 1, " takes one model file"},
            {"lint", Command::Lint, 1, " takes one model file"},
            {"export", Command::Export, 2, " takes a model file and an output file"},
            {"to-text", Command::ToText, 1, " takes one model file"},
            {"from-text", Command::FromText, 2, " takes a text file and the .rkb file to write"},
            {"consult", Command::Consult, 1, " takes one model file"},
            {"test", Command::Test, 1, " takes one suite file (or, with --generate, one model file)"},
            {"why-not", Command::WhyNot, 2, " takes a model file and a decision"},
        };
        if (positional.empty()) return fail("no command given");
        const std::string_view name = positional[0];
        const CommandName* found = nullptr;
        for (const CommandName& c : kCommands)
            if (name == c.name) found = &c;
        if (found == nullptr) return fail("unknown command '" + std::string(name) + "'");
        arguments.command = found->command;
        // The command word itself is not counted: export a.rkb out.txt gives three positional
        // words and two files. Passing this test is also what guarantees that positional[1], and
        // for two files positional[2], exist below.
        if (positional.size() - 1 != found->files) return fail(std::string(name) + found->shape);
        const bool consults = arguments.command == Command::Consult || arguments.command == Command::WhyNot;
        // consultOptionSeen lets consult and why-not through, consultOnlySeen just consult, so
        // --depth passes with why-not and --trail does not.
        if ((consultOptionSeen && !consults) || (consultOnlySeen && arguments.command != Command::Consult))
            return fail(arguments.command == Command::WhyNot
                            ? "why-not takes --answers, --short-circuit and --depth"
                            : "the consult options are for consult only");
        if (arguments.generate && arguments.command != Command::Test)
            return fail("--generate is for test only");
        if (arguments.json && arguments.trailPath == "-")
            return fail("--json and --trail - would both write to standard output");
        arguments.modelFile = std::string(positional[1]);
        // why-not takes two words as well, but its second is a decision, so it must be told apart
        // before the test for an output file.
        if (arguments.command == Command::WhyNot) {
            arguments.decision = std::string(positional[2]);
        } else if (found->files == 2) {
            arguments.exportFile = std::string(positional[2]);
        }
        return true;
    }
};

}  // namespace

std::optional<Arguments> parseArguments(int argc, char** argv, std::string& problem) {
    Parser parser(argc, argv, problem);
    if (!parser.readWords()) return std::nullopt;
    // A wrong option fails even next to --help, since readWords has to succeed first. After that
    // --help goes before --version, and both go before command, which would refuse a call without
    // a command. Arguments{} carries Command::Help by default.
    if (parser.helpAsked) return Arguments{};
    if (parser.versionAsked) {
        Arguments version;
        version.command = Command::Version;
        return version;
    }
    if (!parser.command()) return std::nullopt;
    return parser.arguments;
}

}  // namespace infero
