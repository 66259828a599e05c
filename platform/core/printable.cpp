/*
 * Turns arbitrary bytes into text fit for a message. The walk goes from left to right: printable
 * ASCII and well-formed UTF-8 sequences are copied whole, while a control or a byte that starts no
 * valid sequence becomes an escape and the walk resumes at the very next byte.
 */
#include "platform/core/printable.h"

#include <cstdio>

namespace platform {
namespace {

// The escape takes four characters and a NUL, which fit in code; an unsigned byte keeps 0xff from
// printing as ffffffff.
void appendEscaped(std::string& out, unsigned char byte) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", unsigned(byte));
    out += code;
}

// The length of the well-formed UTF-8 sequence at `at` (2..4 bytes), or 0 when there is none.
size_t sequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // These bounds hold for the second byte alone: 0xe0 0x80 0x80 fails because 0x80 is below
    // 0xa0.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong forms
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Must precede the reads below, which would run past a sequence cut short.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    }
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) {
                appendEscaped(out, c);
            } else {
                out += char(c);
            }
            ++i;
            continue;
        }
        const size_t length = sequenceLength(text, i);
        // U+0080..U+009F are the C1 controls (0xc2 0x80..0x9f): a terminal may read them as ESC [.
        const bool c1 = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (length == 0 || c1) {
            appendEscaped(out, c);
            // Steps one byte even for a C1 pair: 0xc2 0x85 gives \xc2, then \x85, which is no
            // lead.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace platform
