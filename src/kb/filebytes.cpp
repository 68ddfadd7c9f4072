#include "kb/filebytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <random>
#include <stdexcept>

#include "kb/model.h"

namespace infero {

namespace {

constexpr size_t kReadChunk = 65536;
constexpr int kMaxLinkHops = 40;
constexpr int kTempNameTries = 100;

int16_t fail(const char* message) {
    setErrorText("%s", message);
    return 0;
}

int16_t cannotCreate() {
    return fail("Could not create file!");
}

int16_t cannotWrite() {
    return fail("Could not write file! The disk may be full.");
}

// Closes the descriptor on every way out of a function.
struct OpenFile {
    int descriptor;
    explicit OpenFile(int fd) : descriptor(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor >= 0) ::close(descriptor);
    }
};

bool readAll(int fd, std::vector<unsigned char>& bytes) {
    for (;;) {
        const size_t filled = bytes.size();
        bytes.resize(filled + kReadChunk);
        const ssize_t count = ::read(fd, bytes.data() + filled, kReadChunk);
        if (count < 0 && errno == EINTR) {
            bytes.resize(filled);
            continue;
        }
        bytes.resize(filled + (count > 0 ? static_cast<size_t>(count) : 0));
        if (count <= 0) return count == 0;
    }
}

bool writeAll(int fd, const std::string& contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links to the file a save must replace, so that a link
// stays a link and its target gets the new contents. A path that does not
// exist yet is its own target.
bool resolveLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        std::vector<char> target(static_cast<size_t>(info.st_size) + 2);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) return false;
        const std::string link(target.data(), static_cast<size_t>(length));
        path = link[0] == '/' ? link : directoryOf(path) + link;
    }
    return false;
}

// A save that was killed leaves its temporary file behind; the suffix marks
// such files as ours, so that the next good save can remove them.
constexpr char kTempSuffix[] = ".infero-save-";
constexpr size_t kTempRandomLength = 6;

// Names only need to differ from files already there: O_EXCL tells when one does not.
std::string tempNameFor(const std::string& path) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr) ^ ::getpid()));
    std::string name = path + kTempSuffix;
    for (size_t i = 0; i < kTempRandomLength; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Creates the temporary file with the mode a new file gets (0666 less the
// umask), which the caller then aligns with the old file's mode. The file
// stays locked while it is written, which tells a save in another process
// that it is no leftover.
int createTempFile(const std::string& path, std::string& tempName) {
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        tempName = tempNameFor(path);
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool isLeftoverOf(const std::string& entry, const std::string& baseName) {
    const std::string prefix = baseName + kTempSuffix;
    return entry.size() == prefix.size() + kTempRandomLength && entry.compare(0, prefix.size(), prefix) == 0;
}

// Removes the temporary files that earlier saves of this file left when they
// were cut short. One that some process still holds locked is being written.
void removeLeftovers(const std::string& path) {
    const std::string folder = directoryOf(path);
    const std::string baseName = path.substr(folder.size());
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isLeftoverOf(entry->d_name, baseName)) continue;
        const std::string leftover = folder + entry->d_name;
        OpenFile file(::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info;
        if (file.descriptor < 0 || ::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::flock(file.descriptor, LOCK_EX | LOCK_NB) == 0) ::unlink(leftover.c_str());
    }
    ::closedir(listing);
}

int16_t writeAndReplace(int fd, const std::string& tempName, const std::string& path,
                        const std::string& contents) {
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) return cannotWrite();
    if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("Could not replace the old file!");
    return 1;
}

}  // namespace

int16_t readFileBytes(const char* fileName, std::vector<unsigned char>& bytes) {
    // Only a regular file has a size to measure its counts against: a device
    // such as /dev/zero would be read for ever. Opening without blocking keeps
    // a named pipe from holding the program until something writes to it.
    OpenFile file(::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (file.descriptor < 0 || ::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return fail("Could not open file!");
    try {
        bytes.clear();
        bytes.reserve(static_cast<size_t>(info.st_size) + kReadChunk);
        if (!readAll(file.descriptor, bytes)) return fail("Could not read file!");
    } catch (const std::bad_alloc&) {
        return fail("The file is too large to read!");
    } catch (const std::length_error&) {
        return fail("The file is too large to read!");
    }
    return 1;
}

int16_t replaceFileBytes(const char* fileName, const std::string& contents) {
    std::string path = fileName;
    if (path.empty() || !resolveLinks(path)) return cannotCreate();

    // Saving must not get round what opening the old file for writing would
    // refuse: replacing a directory, a device or a file the user may not write.
    struct stat old;
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0)) return cannotCreate();

    std::string tempName;
    const int fd = createTempFile(path, tempName);
    if (fd < 0) return cannotCreate();
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(tempName.c_str());
        return cannotCreate();
    }
    const int16_t replaced = writeAndReplace(fd, tempName, path, contents);
    if (!replaced) {
        ::unlink(tempName.c_str());
        return 0;
    }
    removeLeftovers(path);
    return 1;
}

}  // namespace infero
