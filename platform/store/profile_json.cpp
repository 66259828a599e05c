#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/store/profile_store.h"

namespace platform {
namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The shortest text that reads back as the same float, always with a decimal point or an
// exponent so a reader sees it is a float. JSON has no NaN or infinity: those become null.
void appendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string number(text, end);
    out += number;
    if (number.find_first_of(".e") == std::string::npos) {
        out += ".0";
    }
}

}  // namespace

std::string ProfileStore::toJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        if (!first) {
            out += ',';
        }
        first = false;
        appendQuoted(out, key);
        out += ':';
        if (value.type == ProfileValueType::Int) {
            out += std::to_string(value.intValue);
        } else {
            appendFloat(out, value.floatValue);
        }
    }
    out += '}';
    return out;
}

}  // namespace platform
