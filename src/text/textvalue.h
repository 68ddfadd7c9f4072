// One line of a text in the text form of a model: Windows-1252 bytes as
// UTF-8, with backslash escapes for what an editor would lose or show badly.
//
//   \\  a backslash          \t  a tab           \s  a space (at either end)
//   \r  a lone CR            \n  a lone LF       \xHH  any other byte
//   \@  an at sign in a rule text, where @name is a reference
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace infero {

enum class TextKind { Plain, Rule };

// The line as the text form writes it. bytes holds no CR LF pair.
std::string encodeTextLine(std::string_view bytes, TextKind kind);

// Gives the rule text for a reference @name or @name=answer (the answer
// empty for the first), or nullopt with the message in problem. bare is true
// for question=answer written without the at sign: a name that is no
// question's then gives nullopt with no problem, and the words stay as they are.
using ReferenceLookup = std::function<std::optional<std::string>(
    std::string_view name, std::string_view answer, bool bare, std::string& problem)>;

// Turns a line of the text form back into bytes. A reference is resolved
// through lookup when kind is Rule. offsets, when given, receives for each
// byte appended the offset in line of the character it came from. false with
// the message in problem.
bool decodeTextLine(std::string_view line, TextKind kind, const ReferenceLookup& lookup, std::string& bytes,
                    std::string& problem, std::vector<int>* offsets = nullptr);

// A short name: a letter or "_", then letters, digits and "_".
bool isNameStart(char c);
bool isNameCharacter(char c);

}  // namespace infero
