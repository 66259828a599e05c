/*
 * Walks text one UTF-8 sequence at a time, either to validate it or to quote it for a log line.
 * Both functions rely on sequenceLength, whose 0 means the byte at that position starts no valid
 * sequence.
 */
#include "platform/store/key_text.h"

#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
size_t sequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // These bounds apply to the second byte alone. E0 80 80 would be an overlong form, so after E0
    // the range starts at A0; ED stops at 9F to keep out surrogates.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string quotedKeyForLog(std::string_view key, size_t limit) {
    std::string out = "\"";
    size_t i = 0;
    // The limit counts bytes of the key and is tested between sequences, so a character is never
    // split: with limit 48, three bytes starting at 47 are still written whole.
    while (i < key.size() && i < limit) {
        const size_t length = sequenceLength(key, i);
        const auto lead = static_cast<uint8_t>(key[i]);
        if (length == 0 || lead < 0x20 || lead == 0x7F || lead == '"' || lead == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(lead));
            out += escaped;
            // Skipping a single byte lets decoding resume at the next one.
            ++i;
        } else {
            out.append(key.substr(i, length));
            i += length;
        }
    }
    out += i < key.size() ? "\"..." : "\"";
    return out;
}

}  // namespace platform
