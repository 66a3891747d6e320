#include "engine/io/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::function<void(const std::string&)>& BeforeRename() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry is on disk too.
void SyncFolder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const int fd =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::PersistentPath(std::string_view relative) {
    return Join(Application::persistentDataPath(), relative);
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string out(folder);
    if (out.back() != '/' && name.front() != '/') out += '/';
    out += name;
    return out;
}

std::optional<std::string> Files::SafeJoin(std::string_view folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return Join(folder, name);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Files: cannot open '" + path + "': " + ErrnoText(errno));
        return std::nullopt;
    }
    std::string out;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Files: cannot read '" + path + "': " + ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool Files::WriteText(const std::string& path, std::string_view text) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Files: cannot write '" + path + "': " + ErrnoText(errno));
        return false;
    }
    const auto fail = [&](const char* step) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (" + step + "): " + ErrnoText(err));
        return false;
    };
    if (!WriteAll(fd, text)) return fail("write");
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (close): " + ErrnoText(err));
        return false;
    }
    if (auto& hook = BeforeRename()) hook(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (rename): " + ErrnoText(err));
        return false;
    }
    SyncFolder(path);
    return true;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot delete '" + path + "': " + ec.message());
        return false;
    }
    return true;
}

bool Files::CreateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        Log::Error("Files: cannot create folder '" + path +
                   "': " + (ec ? ec.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

void Files::SetBeforeRenameHook(std::function<void(const std::string&)> hook) {
    BeforeRename() = std::move(hook);
}

}  // namespace engine
