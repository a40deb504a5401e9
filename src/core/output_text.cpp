/*
 * Turns text into the form each output context can hold. Comment text is rewritten character by
 * character. String and INI text is only checked, and the first character it cannot hold is
 * returned. Bare words get double quotes when any character falls outside a small set.
 * DescribeCharacter and RefusalMessage word a refusal by naming the field, the target and the
 * character. Quoting adds no escapes, so IniValueText and PovCommandWord rely on the caller
 * passing text that IniValueRefusal accepts.
 */
#include "core/output_text.h"

#include <cstdio>

namespace arbolith {

namespace {

bool IsPlainPrintable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII runs from the blank (0x20) up to '~' (0x7E); DEL and every byte from 0x80 up
    // fail.
    return byte >= 0x20 && byte < 0x7F;
}

bool IsBareWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters and digits are compared as unsigned bytes, so no byte above 0x7F falls inside a
    // range. A blank, a quote, ';' and '#' are not bare-word characters.
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
           c == '+' || c == ',';
}

std::string Quoted(std::string_view text) {
    for (char c : text) {
        // One character outside the set quotes the whole text. An empty text has no such character
        // and comes back empty and unquoted.
        if (!IsBareWordCharacter(c)) return "\"" + std::string(text) + "\"";
    }
    return std::string(text);
}

} // namespace

std::string PovCommentText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Replacement comes before the pair check, so a '?' or a '\'' never forms a comment
        // delimiter.
        if (!IsPlainPrintable(c)) c = '?';
        if (c == '"') c = '\'';
        const char last = out.empty() ? '\0' : out.back();
        if ((last == '/' && c == '*') || (last == '*' && c == '/')) out.push_back(' ');
        out.push_back(c);
    }
    return out;
}

std::optional<char> PovStringRefusal(std::string_view text) {
    for (char c : text) {
        if (!IsPlainPrintable(c) || c == '"') return c;
    }
    return std::nullopt;
}

std::optional<char> IniValueRefusal(std::string_view text) { return PovStringRefusal(text); }

std::string IniValueText(std::string_view text) { return Quoted(text); }

std::string PovCommandWord(std::string_view text) { return Quoted(text); }

std::string SceneValueText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        // Only control bytes and DEL become blanks; bytes from 0x80 up pass unchanged.
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return out;
}

std::string DescribeCharacter(char c) {
    switch (c) {
    case '"':
        return "a double quote (\")";
    case '\n':
        return "a line break";
    case '\r':
        return "a carriage return";
    case '\t':
        return "a tab";
    case '\0':
        return "a NUL byte";
    default:
        break;
    }
    char text[64];
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are tested first because they also fail IsPlainPrintable. This order
    // gives them the more specific wording.
    if (byte >= 0x80) {
        std::snprintf(text, sizeof text, "the byte 0x%02X (outside plain ASCII)", byte);
    } else if (!IsPlainPrintable(c)) {
        std::snprintf(text, sizeof text, "the control character 0x%02X", byte);
    } else {
        std::snprintf(text, sizeof text, "the character '%c'", c);
    }
    return text;
}

std::string RefusalMessage(std::string_view field, std::string_view where, char c,
                           std::string_view text) {
    return std::string(field) + " cannot be written into " + std::string(where) + ": it holds " +
           DescribeCharacter(c) + ": " + std::string(text);
}

} // namespace arbolith
