/*
 * Reads, replaces, appends to and sets aside files, built so that an interrupted write does not
 * leave a half-written target. WriteText fills a temp file beside the target, flushes it, renames
 * it over the target and then flushes the folder. The process id in the temp name lets a later run
 * recognise and remove what a dead one left. Read sorts failures into missing, unreadable and not
 * regular, and ReadText and ReadLines build on it. Failures are logged or handed back as a status
 * or error text, not thrown by these functions themselves.
 */
#include "engine/io/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Returned by reference so that SetBeforeRenameHook can assign to it. No lock guards it, so set it
// while no other thread is writing files.
std::function<void(const std::string&)>& BeforeRename() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// write() may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the cause and part of the text may have been written.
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

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe (FIFO)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something other than a file";
}

// Temp files are "<target><tag><pid>-XXXXXX"; earlier builds wrote "<target><tag>XXXXXX".
constexpr std::string_view kTempTag = ".tmp-";

// The shape mkstemp gives the six X's it replaces: ASCII letters and digits.
bool IsRandomPart(std::string_view s) {
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// True when `rest`, the text after a temp tag, names a temp file whose writer is gone: no
// process of that id runs, or the id is this process's own (a file this process has not written
// holds no temp file of its own in flight, so it is an earlier run's that had the same id), or it
// carries no id (earlier builds).
bool IsStaleTempRest(std::string_view rest) {
    if (IsRandomPart(rest)) return true;
    const size_t dash = rest.find('-');
    // For "4711-a1B2c3" the dash is at 4: "4711" is the process id and "a1B2c3" the random part.
    if (dash == std::string_view::npos || !IsRandomPart(rest.substr(dash + 1))) return false;
    pid_t pid = 0;
    const auto digits = rest.substr(0, dash);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The number must fill the whole text before the dash and be positive, because kill() reads 0
    // and negative ids as process groups.
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return false;
    if (pid == ::getpid()) return true;
    // Signal 0 sends nothing and only tests for the process. Just ESRCH proves it gone; EPERM
    // means it runs under another user, so its file stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// True for a stale temp file of `target` (named "target" inside its folder). Anything else in the
// folder, a user's "notes.tmp-backup" or another program's temp file included, is not ours.
bool IsStaleTempOf(std::string_view name, std::string_view target, std::string_view tag) {
    // For target "save.json" and tag ".tmp-", the name "save.json.tmp-4711-a1B2c3" passes and
    // leaves "4711-a1B2c3" to judge. The size test demands at least one character after the tag.
    if (name.size() <= target.size() + tag.size() || !name.starts_with(target) ||
        name.substr(target.size(), tag.size()) != tag)
        return false;
    return IsStaleTempRest(name.substr(target.size() + tag.size()));
}

// True for a stale temp file with that tag of any file: "<name><tag><rest>".
bool IsStaleTempName(std::string_view name, std::string_view tag) {
    // The last occurrence counts, since the file's own name may contain the tag too. A name that
    // starts with its only tag belongs to no file and is kept.
    const size_t at = name.rfind(tag);
    if (at == std::string_view::npos || at == 0) return false;
    return IsStaleTempRest(name.substr(at + tag.size()));
}

// Removes the regular files of `folder` that `stale` picks, once per key and process.
template <class Pick>
void RemoveOnce(const fs::path& folder, const std::string& key, Pick stale) {
    // These statics exist once per type of `stale`, so the two callers keep separate sets of keys.
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        // The lock covers only the claim on the key, so a slow folder walk does not hold up
        // callers with other keys.
        std::lock_guard lock(mutex);
        if (!cleaned.insert(key).second) return;
    }
    std::error_code ec;
    int removed = 0;
    // The error_code forms do not throw on file system errors. A folder that cannot be listed just
    // ends the loop, as cleaning up is no condition for the write that follows.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeEc;
        if (!stale(name) || !it->is_regular_file(typeEc)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0)
        Log::Info("Files: removed " + std::to_string(removed) + " temp file" +
                  (removed == 1 ? "" : "s") + " left in '" + folder.string() +
                  "' by an interrupted write");
}

}  // namespace

// Process 4711 gets "save.json.tmp-4711-XXXXXX" for "save.json" and ".tmp-". The X's must stay
// last, as mkstemp requires, and IsStaleTempRest must change along with this format.
std::string Files::TempPattern(const std::string& target, std::string_view tag) {
    return target + std::string(tag) + std::to_string(::getpid()) + "-XXXXXX";
}

// Once per target, tag and process, before its first write: only the temp files of the files the
// game writes itself are ever removed.
void Files::RemoveStaleTempFiles(const std::string& target, std::string_view tag) {
    const fs::path path = fs::path(target).lexically_normal();
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string own = path.filename().string();
    // A NUL cannot occur in a path, so two different pairs of path and tag cannot form the same
    // key.
    RemoveOnce(folder, path.string() + '\0' + std::string(tag),
               [&](std::string_view name) { return IsStaleTempOf(name, own, tag); });
}

void Files::RemoveStaleTempFilesIn(const std::string& folder, std::string_view tag) {
    const fs::path path = fs::path(folder).lexically_normal();
    RemoveOnce(path, path.string() + "/\0" + std::string(tag),
               [&](std::string_view name) { return IsStaleTempName(name, tag); });
}

namespace {

// rename() that fails rather than replace an existing entry.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors suggest that the flag is unsupported. Others, EEXIST above all, go
    // back with errno intact, because MoveAside reads it to decide whether to try another number.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

// The rename is only durable once the folder entry is on disk too.
void SyncFolder(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const int fd =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Passed over without a report: the rename has already taken effect, and the callers still
    // count it as done.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::PersistentPath(std::string_view relative) {
    return Join(Application::persistentDataPath(), relative);
}

// Adds a slash only when neither side brings one: "a" and "b" give "a/b", "a/" and "b" the same.
// It does not collapse doubles, so "a/" and "/b" give "a//b".
std::string Files::Join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string out(folder);
    if (out.back() != '/' && name.front() != '/') out += '/';
    out += name;
    return out;
}

// Accepts a single path component only, so the result names an entry directly inside `folder`. The
// explicit length 3 is needed because a view made from the literal alone would end before the NUL.
std::optional<std::string> Files::SafeJoin(std::string_view folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return Join(folder, name);
}

// Folders count as existing too, and a failed check, such as a parent that may not be searched,
// reads as false.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

ReadResult Files::Read(const std::string& path) {
    ReadResult r;
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the stat() below overwrites errno.
        const int err = errno;
        // Out of descriptors, say: whether anything is there is still known.
        struct stat st {};
        const bool absent = err == ENOENT || (::stat(path.c_str(), &st) != 0 && errno == ENOENT);
        r.status = absent ? ReadStatus::Missing : ReadStatus::Unreadable;
        if (absent)
            r.error = "there is no such file";
        else
            r.error = "cannot open it: " + ErrnoText(err);
        return r;
    }
    struct stat st {};
    // Asking the open descriptor, not the path, makes the answer hold for the very file that is
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        r.status = ReadStatus::Unreadable;
        r.error = "cannot inspect it: " + ErrnoText(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.error = std::string("it is not a regular file but ") + KindOf(st.st_mode);
        ::close(fd);
        return r;
    }
    // The size is only a hint for the buffer: the loop reads until the end, so a file that grows,
    // or reports 0 as those in /proc do, is still read whole.
    if (st.st_size > 0) r.text.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadStatus::Unreadable;
            r.error = "cannot read it: " + ErrnoText(errno);
            // A partial read is dropped so that no caller takes it for the content.
            r.text.clear();
            ::close(fd);
            return r;
        }
        r.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

// A missing file gives nullopt without a log entry, other failures give nullopt with one. An empty
// file gives an empty string, so test the optional and not the text.
std::optional<std::string> Files::ReadText(const std::string& path) {
    ReadResult r = Read(path);
    if (r) return std::move(r.text);
    if (r.status != ReadStatus::Missing) Log::Error("Files: '" + path + "': " + r.error);
    return std::nullopt;
}

bool Files::WriteText(const std::string& path, std::string_view text) {
    // Must come before mkstemp: the sweep treats this process's own id as stale and would delete
    // the temp file made below.
    RemoveStaleTempFiles(path, kTempTag);
    std::string temp = TempPattern(path, kTempTag);
    // mkstemp writes the chosen name into `temp`, which from here on is the real path. It lies in
    // the target's folder because rename() cannot cross file systems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Files: cannot write '" + path + "': " + ErrnoText(errno));
        return false;
    }
    const auto fail = [&](const char* step) {
        // close() and unlink() may change errno, so the cause is kept first.
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (" + step + "): " + ErrnoText(err));
        return false;
    };
    if (!WriteAll(fd, text)) return fail("write");
    // The data must reach the disk before the rename does; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (::fsync(fd) != 0) return fail("flush");
    // Handled apart from `fail`, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (close): " + ErrnoText(err));
        return false;
    }
    if (auto& hook = BeforeRename()) hook(temp);
    // The rename swaps the name in one step, so a reader opening the path gets either the old
    // content or the new.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write '" + path + "' (rename): " + ErrnoText(err));
        return false;
    }
    SyncFolder(path);
    return true;
}

bool Files::AppendLine(const std::string& path, std::string_view line) {
    // One call makes one line: an embedded newline would come back from ReadLines as two.
    if (line.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) {
        Log::Error("Files: cannot append to '" + path + "': the line holds a newline or NUL");
        return false;
    }
    // Read access is needed for the pread() of the last byte, and O_APPEND places each write at
    // the current end of the file.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        Log::Error("Files: cannot append to '" + path + "': " + ErrnoText(errno));
        return false;
    }
    const auto fail = [&](const char* step) {
        const int err = errno;
        ::close(fd);
        Log::Error("Files: cannot append to '" + path + "' (" + step + "): " + ErrnoText(err));
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("inspect");
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Error("Files: cannot append to '" + path + "': " + KindOf(st.st_mode));
        return false;
    }
    std::string out;
    out.reserve(line.size() + 2);
    // A torn last line from a crash: end it first, so the reader drops it alone.
    char last = '\n';
    // An empty file keeps the preset newline and gets no blank first line. Appending "cd" to a
    // file that ends in "ab" without a newline writes "\ncd\n".
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) return fail("read");
    if (last != '\n') out += '\n';
    out.append(line);
    out += '\n';
    if (!WriteAll(fd, out)) return fail("write");
    // fdatasync flushes the data and the new size, but may leave out metadata such as the
    // modification time.
    if (::fdatasync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        Log::Error("Files: cannot append to '" + path + "' (close): " + ErrnoText(errno));
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> Files::ReadLines(const std::string& path) {
    std::optional<std::string> text = ReadText(path);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    // Only text ended by a newline counts: "a\nb\npart" gives "a" and "b", while "a\n\n" gives "a"
    // and an empty line.
    for (size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
        lines.emplace_back(*text, start, end - start);
    return lines;
}

// Renames `path` to the next numbered name beside it and deletes the oldest copies beyond `keep`.
// With "save.json", tag ".bad" and copies 1, 2 and 7, the new one is "save.json.bad-8". On failure
// it returns nullopt and puts the reason in `error` without logging it.
std::optional<std::string> Files::MoveAside(const std::string& path, std::string_view tag, int keep,
                                            std::string& error) {
    const fs::path p(path);
    fs::path folder = p.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = p.filename().string() + std::string(tag) + "-";
    // The numbers taken, and those of the copies (regular files) among them.
    std::vector<unsigned long> numbers, copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        unsigned long n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [end2, ec2] = std::from_chars(first, last, n);
        // Names with anything but a number after the prefix, or one too large for the type, are
        // not counted as copies.
        if (ec2 != std::errc() || end2 != last) continue;
        numbers.push_back(n);
        std::error_code typeEc;
        // symlink_status does not follow links, so a link or folder with such a name blocks its
        // number but is never deleted as a copy.
        if (it->symlink_status(typeEc).type() == fs::file_type::regular) copies.push_back(n);
    }
    if (ec) {
        error = "cannot list '" + folder.string() + "': " + ec.message();
        return std::nullopt;
    }
    // One past the highest, not the first gap, so that a larger number means a newer copy. The
    // deletion below relies on that.
    unsigned long next =
        numbers.empty() ? 1 : *std::max_element(numbers.begin(), numbers.end()) + 1;
    std::string target;
    for (int attempt = 0;; ++attempt, ++next) {
        target = (folder / (prefix + std::to_string(next))).string();
        if (RenameNoReplace(path, target) == 0) break;
        // Another copy took the name meanwhile: the next number.
        if (errno == EEXIST && attempt < 100) continue;
        error = "cannot rename it to '" + target + "': " + ErrnoText(errno);
        return std::nullopt;
    }
    SyncFolder(target);
    // The listing predates the rename, so the new copy is added by hand; sorting is needed because
    // folders list in no set order.
    copies.push_back(next);
    std::sort(copies.begin(), copies.end());
    // Copies 1, 2, 7 and 8 with keep 3 lose only 1. At least one is kept, so the file just moved
    // survives a keep of 0 or less. Adding on the left avoids an unsigned subtraction that would
    // wrap when there are few copies.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 1)) < copies.size(); ++i)
        ::unlink((folder / (prefix + std::to_string(copies[i]))).c_str());
    return target;
}

// A path that does not exist is no error and gives true. An empty folder is removed as well, one
// with content fails.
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
    // A folder that already exists is a success. The second check runs only if creation reported
    // no error.
    if (ec || !fs::is_directory(path, ec)) {
        Log::Error("Files: cannot create folder '" + path +
                   "': " + (ec ? ec.message() : std::string("a file is in the way")));
        return false;
    }
    return true;
}

// The hook receives the temp file's path once it is written, flushed and closed, while the target
// still has its old content. An empty function turns it off.
void Files::SetBeforeRenameHook(std::function<void(const std::string&)> hook) {
    BeforeRename() = std::move(hook);
}

}  // namespace engine
