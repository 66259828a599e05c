/*
 * Changes one key of a JSON file by reading the whole file, editing the parsed tree and writing it
 * all back. The new text goes to a temporary file that is flushed and then renamed over the
 * target. Each step reports failure as text and stops the sequence before the target is replaced.
 */
#include "platform/settings/settings_file.h"

#include "platform/settings/setting_json.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

using nlohmann::json;

// A missing file gives an empty object, so the first save starts from nothing.
std::optional<std::string> readExisting(const std::string& path, json& root) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        root = json::object();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return path + ": cannot read: " + std::strerror(errno);
    }
    std::ostringstream text;
    text << in.rdbuf();
    // When the text is nested too deeply, root stays null and falls into the refusal below.
    // Parsing with exceptions off marks bad syntax as discarded, which ends in the same message.
    if (jsonNestingWithin(text.str())) {
        root = json::parse(text.str(), nullptr, false);
    }
    if (root.is_discarded() || !root.is_object()) {
        return path + ": not saving: the file is not a JSON object of sections; fix or remove it";
    }
    return std::nullopt;
}

// write() may accept fewer bytes than asked: if 4096 of 5000 are taken, the next round sends the
// remaining 904. A call interrupted by a signal is repeated. On failure errno is left for the
// caller.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> replaceAtomically(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return path + ": cannot write: " + error.message();
        }
    }
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // The process id keeps two running processes from writing to the same one.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return path + ": cannot write: " + std::strerror(errno);
    }
    // The data is flushed before the rename; otherwise a crash could leave the new name pointing
    // at incomplete contents.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, since close() may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = written ? errno : writeError;
        std::remove(temporary.c_str());
        return path + ": cannot write: " + std::strerror(error);
    }
    // The rename itself must reach the disk too.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Failure here is not reported: the new file is already in place by this point.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeSettingToFile(const std::string& path, const std::string& section, const std::string& key,
                                              const json& value) {
    json root;
    if (auto problem = readExisting(path, root)) {
        return problem;
    }
    // "input.bindings" lives at root["input"]["bindings"].
    json* node = &root;
    // Walks one level per dotted part, creating levels that are absent. A member on the way that
    // is not an object is replaced by an empty one, because a key cannot be stored under it.
    std::stringstream parts(section);
    std::string part;
    while (std::getline(parts, part, '.')) {
        json& child = (*node)[part];
        if (!child.is_object()) {
            child = json::object();
        }
        node = &child;
    }
    (*node)[key] = value;
    return replaceAtomically(path, root.dump(4) + "\n");
}

}  // namespace platform
