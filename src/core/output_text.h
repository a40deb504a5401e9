#pragma once
// One function per kind of output text. Everything the program writes into a POV-Ray script, a
// POV-Ray INI file, POV-Ray's command line or a scene file passes the function of its context,
// so that no text from a file (a name, a path) can change what the reader of that output
// parses. Where a context can replace what it cannot hold (a comment, a scene value), it does;
// where the text is a file name, changing it would name another file, so it is refused with a
// message that names the field and the character.

#include <optional>
#include <string>
#include <string_view>

namespace arbolith {

// Text inside a POV-Ray block comment: "/*" and "*/" (which open and close comments, and
// POV-Ray's comments nest) are broken apart with a blank; control characters and bytes
// outside plain ASCII become "?"; a double quote becomes "'", so that nothing in a comment
// reads as a file name to the sandbox, which binds the files a script names in quotes.
std::string PovCommentText(std::string_view text);

// The first character a POV-Ray string literal cannot hold (file names in quotes are taken
// literally, without escapes): a double quote, a control character or a byte outside plain
// ASCII. Empty when the text can stand between quotes unchanged.
std::optional<char> PovStringRefusal(std::string_view text);

// The first character an INI value cannot hold: the same as a string literal (POV-Ray reads
// quoted INI values up to the next quote).
std::optional<char> IniValueRefusal(std::string_view text);
// The INI value: in double quotes when it holds anything beyond letters, digits and "/._-+,"
// (";" and "#" would end it, a blank or a quote split it). Only for text IniValueRefusal
// accepts.
std::string IniValueText(std::string_view text);

// One argument of POV-Ray's command line, which POV-Ray splits again at blanks and reads
// "#", ";" and quotes in: wrapped in double quotes when it holds anything beyond letters,
// digits and "/._-+,". Only for text IniValueRefusal accepts.
std::string PovCommandWord(std::string_view text);

// A value of a scene file line: line breaks and other control characters become blanks, so a
// value can never start a line of its own.
std::string SceneValueText(std::string_view text);

// How a refused character is named in messages: "a double quote", "a line break",
// "the byte 0xC3 (outside plain ASCII)" ...
std::string DescribeCharacter(char c);

// "<field> cannot be written into <where>: it holds <character>: <text>".
std::string RefusalMessage(std::string_view field, std::string_view where, char c,
                           std::string_view text);

} // namespace arbolith
