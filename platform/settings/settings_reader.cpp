/*
 * Turns a settings file into a flat list of checked assignments. The text passes through stages,
 * each of which can end the read with a message: file status, nesting depth, syntax, then a walk
 * by Checker that matches every member against the schema. Checker appends a value as soon as it
 * is accepted, and readSettingsFile() empties the list if a later member fails. The caller
 * therefore gets either the whole file or none of it.
 */
#include "platform/settings/settings_reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/setting_json.h"

namespace platform {
namespace {

using nlohmann::json;

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line ...";
// the player needs only the part from "line".
std::string describeParseError(const json::exception& error) {
    std::string text = error.what();
    const size_t bracket = text.find("] ");
    if (bracket != std::string::npos) {
        text = text.substr(bracket + 2);
    }
    const std::string prefix = "parse error ";
    if (text.rfind(prefix, 0) == 0) {
        return "malformed JSON " + text.substr(prefix.size());
    }
    return "malformed JSON: " + text;
}

// Walks the parsed tree and stops at the first problem. It holds references to the schema and the
// output list, so both must outlive it.
class Checker {
public:
    Checker(const SettingsSchema& schema, std::vector<SettingAssignment>& out) : schema_(schema), out_(out) {}

    // Checks the members of the object at `prefix` (empty: the file's top level).
    std::optional<std::string> checkObject(const json& object, const std::string& prefix) {
        // Null at the top level and for a mere parent such as "input", where only nested sections
        // can match.
        const SectionDesc* section = prefix.empty() ? nullptr : schema_.section(prefix);
        // JSON objects here iterate in key order, so the first problem reported is the first by
        // name, not by position in the file.
        for (const auto& [name, value] : object.items()) {
            const std::string where = prefix.empty() ? name : prefix + "." + name;
            std::optional<std::string> problem;
            // The open case comes first: every member of an open section is an entry, even if its
            // name looks like a nested section. After that a declared key takes precedence over a
            // section of the same path.
            if (section != nullptr && section->open) {
                problem = checkEntry(*section, prefix, name, value);
            } else if (section != nullptr && section->keys.count(name) != 0) {
                problem = checkKey(section->keys.at(name), prefix, name, value);
            } else if (holdsSections(where)) {
                if (!value.is_object()) {
                    return where + ": expected an object of settings, got " + describeJson(value);
                }
                // Recursion follows declared section paths only, so an unknown object is refused
                // before its contents are visited.
                problem = checkObject(value, where);
            } else {
                return where + (prefix.empty() ? ": unknown section" : ": unknown key") + describeKnown(prefix);
            }
            if (problem) {
                return problem;
            }
        }
        return std::nullopt;
    }

private:
    // Works in two steps: fromJson() settles the type, then checkValue() applies the declaration's
    // limits to the typed value. The second step also gets the raw JSON's description, so a
    // complaint can quote what the file says and not the converted value.
    std::optional<std::string> checkKey(const SettingDesc& declared, const std::string& section, const std::string& key,
                                        const json& raw) {
        std::string problem;
        std::optional<SettingValue> value = fromJson(declared, raw, problem);
        if (!value) {
            return section + "." + key + ": " + problem;
        }
        if (auto complaint = checkValue(declared, *value, describeJson(raw))) {
            return section + "." + key + ": " + *complaint;
        }
        out_.push_back({section, key, std::move(*value)});
        return std::nullopt;
    }

    // Like checkKey(), but every key shares the section's single `entry` declaration, and the key
    // itself is passed on to be checked.
    std::optional<std::string> checkEntry(const SectionDesc& declared, const std::string& section, const std::string& key,
                                          const json& raw) {
        std::string problem;
        std::optional<SettingValue> value = fromJson(declared.entry, raw, problem);
        if (!value) {
            return section + "." + key + ": " + problem;
        }
        if (auto complaint = checkOpenEntry(declared, key, *value, describeJson(raw))) {
            return section + "." + key + ": " + *complaint;
        }
        out_.push_back({section, key, std::move(*value)});
        return std::nullopt;
    }

    // A declared section, or the parent of one ("input" when only "input.bindings" exists).
    bool holdsSections(const std::string& path) const {
        for (const auto& [name, declared] : schema_.sections()) {
            // The dot is added before comparing, so "in" is not taken for a parent of
            // "input.bindings".
            if (name == path || name.rfind(path + ".", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    // " (known: a, b, c)": the names that may stand at `prefix`.
    std::string describeKnown(const std::string& prefix) const {
        // Collects the section's own keys, then the next path part of each section below `prefix`.
        std::vector<std::string> names;
        if (const SectionDesc* section = schema_.section(prefix)) {
            for (const auto& [key, declared] : section->keys) {
                names.push_back(key);
            }
        }
        const std::string childPrefix = prefix.empty() ? "" : prefix + ".";
        for (const auto& [name, declared] : schema_.sections()) {
            if (name.size() > childPrefix.size() && name.rfind(childPrefix, 0) == 0) {
                // At the top level "input.bindings" is cut at its dot and gives "input". Under
                // "input" no further dot is found, and substr() limits the oversized count to the
                // end, giving "bindings".
                const size_t end = name.find('.', childPrefix.size());
                const std::string child = name.substr(childPrefix.size(), end - childPrefix.size());
                // Compares with the last name only, so it drops repeats that directly follow each
                // other, as when several sections share a parent.
                if (names.empty() || names.back() != child) {
                    names.push_back(child);
                }
            }
        }
        if (names.empty()) {
            return prefix.empty() ? " (no sections are declared)" : " (" + prefix + " has no settings)";
        }
        std::string text = " (known: ";
        for (size_t i = 0; i < names.size(); ++i) {
            text += (i == 0 ? "" : ", ") + names[i];
        }
        return text + ")";
    }

    const SettingsSchema& schema_;
    std::vector<SettingAssignment>& out_;
};

}  // namespace

std::optional<std::string> readSettingsFile(const SettingsSchema& schema, const std::string& path, bool missingIsFine,
                                            std::vector<SettingAssignment>& assignments) {
    std::error_code error;
    // The error_code overload reports failure without throwing. A missing file is told apart
    // first, because only that case may be acceptable.
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (missingIsFine) {
            return std::nullopt;
        }
        return path + ": cannot read: no such file";
    }
    // Catches folders and devices, and also a status that could not be read; in that case the
    // system's own message is used.
    if (status.type() != std::filesystem::file_type::regular) {
        return path + ": cannot read: " + (error ? error.message() : std::string("not a regular file"));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return path + ": cannot read: " + std::strerror(errno);
    }
    std::ostringstream text;
    text << in.rdbuf();

    // Has to come before the parse, which would otherwise build the deep tree first.
    if (!jsonNestingWithin(text.str())) {
        return path + ": nested deeper than " + std::to_string(kJsonDepthLimit) + " levels of arrays and objects";
    }
    json root;
    try {
        // Parsed with exceptions on, because the exception's text carries the line and column for
        // the message.
        root = json::parse(text.str());
    } catch (const json::exception& parseError) {
        return path + ": " + describeParseError(parseError);
    }
    if (!root.is_object()) {
        return path + ": expected an object of sections, got " + describeJson(root);
    }
    Checker checker(schema, assignments);
    if (auto problem = checker.checkObject(root, "")) {
        // Members accepted before the problem are already in the list; clearing it keeps a caller
        // from applying half a file.
        assignments.clear();
        return path + ": " + *problem;
    }
    return std::nullopt;
}

}  // namespace platform
