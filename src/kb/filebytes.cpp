#include "kb/filebytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "kb/model.h"

namespace infero {

namespace {

constexpr size_t kReadChunk = 65536;
constexpr int kMaxLinkHops = 40;
constexpr int kTempNameTries = 100;
constexpr size_t kSinkPieceSize = 1 << 20;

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

// Room for at least `more` bytes past the filled ones. Memory comes from
// malloc, so that a file too large to hold is refused instead of ending the
// program through the out-of-memory exit.
bool makeRoom(FileBytes& bytes, size_t more) {
    if (bytes.capacity - bytes.size >= more) return true;
    if (more > SIZE_MAX - bytes.size) return false;
    void* grown = std::realloc(bytes.data, bytes.size + more);
    if (grown == nullptr) return false;
    bytes.data = static_cast<unsigned char*>(grown);
    bytes.capacity = bytes.size + more;
    return true;
}

enum class ReadResult { Complete, Failed, TooLarge };

// The file may be longer than it was measured: it is read to its end.
ReadResult readAll(int fd, FileBytes& bytes, size_t expected) {
    if (!makeRoom(bytes, expected + 1)) return ReadResult::TooLarge;
    for (;;) {
        if (bytes.size == bytes.capacity && !makeRoom(bytes, std::max(kReadChunk, bytes.capacity / 2)))
            return ReadResult::TooLarge;
        const ssize_t count = ::read(fd, bytes.data + bytes.size, bytes.capacity - bytes.size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return ReadResult::Failed;
        if (count == 0) return ReadResult::Complete;
        bytes.size += static_cast<size_t>(count);
    }
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, data + written, size - written);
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
constexpr size_t kDefaultNameMax = 255;

size_t nameMaxIn(const std::string& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : kDefaultNameMax;
}

// The start of a temporary file's name: the file's own name, cut short where
// the whole would not fit in a folder entry, so that a file with a long name
// can still be replaced through a temporary beside it.
std::string tempPrefixFor(const std::string& baseName, size_t nameMax) {
    const size_t ours = (sizeof kTempSuffix - 1) + kTempRandomLength;
    const size_t room = nameMax > ours ? nameMax - ours : 0;
    return baseName.substr(0, std::min(baseName.size(), room)) + kTempSuffix;
}

// An unpredictable name: a name another process or a planted link could
// expect is never used, and exclusive creation refuses any name already there.
std::string randomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::random_device source;
    std::string letters;
    for (size_t i = 0; i < kTempRandomLength; ++i) letters += kLetters[source() % (sizeof kLetters - 1)];
    return letters;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the name still leads to the open file itself (not through a link).
bool nameStillNames(const std::string& name, int fd) {
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(opened, named);
}

// Creates the temporary file beside path with the mode a new file gets (0666
// less the umask), which the caller then aligns with the old file's mode. The
// file stays locked until it has replaced the old one, which tells a save in
// another process that it is no leftover. Between creating and locking it
// such a save may have taken it for one and removed it: then another name is
// tried.
int createTempFile(const std::string& path, std::string& tempName) {
    const std::string folder = directoryOf(path);
    const std::string prefix = folder + tempPrefixFor(path.substr(folder.size()), nameMaxIn(folder));
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        tempName = prefix + randomLetters();
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameStillNames(tempName, fd)) return fd;
        ::close(fd);
    }
    return -1;
}

bool isLeftoverOf(const std::string& entry, const std::string& prefix) {
    return entry.size() == prefix.size() + kTempRandomLength && entry.compare(0, prefix.size(), prefix) == 0;
}

// Removes the temporary files that earlier saves of this file left when they
// were cut short. One that some process still holds locked is being written.
void removeLeftovers(const std::string& path) {
    const std::string folder = directoryOf(path);
    const std::string prefix = tempPrefixFor(path.substr(folder.size()), nameMaxIn(folder));
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isLeftoverOf(entry->d_name, prefix)) continue;
        const std::string leftover = folder + entry->d_name;
        OpenFile file(::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info;
        if (file.descriptor < 0 || ::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::flock(file.descriptor, LOCK_EX | LOCK_NB) == 0 && nameStillNames(leftover, file.descriptor))
            ::unlink(leftover.c_str());
    }
    ::closedir(listing);
}

// The rename happens while the temporary file is still open and locked, so
// that no other save can take it for a leftover and remove it first.
// A failed temporary file is removed while it is still locked, so that its
// name cannot meanwhile have gone to another save's file. Closing after fsync
// has nothing left to report.
int16_t writeAndReplace(int fd, const std::string& tempName, const std::string& path,
                        const ContentWriter& writeContents) {
    OpenFile file(fd);
    FileSink sink(fd);
    const bool written = writeContents(sink) && sink.flush() && ::fsync(fd) == 0;
    if (!written) {
        ::unlink(tempName.c_str());
        return cannotWrite();
    }
    if (::rename(tempName.c_str(), path.c_str()) != 0) {
        ::unlink(tempName.c_str());
        return fail("Could not replace the old file!");
    }
    return 1;
}

}  // namespace

FileBytes::~FileBytes() {
    std::free(data);
}

int16_t readFileBytes(const char* fileName, FileBytes& bytes) {
    // Only a regular file has a size to measure its counts against: a device
    // such as /dev/zero would be read for ever. Opening without blocking keeps
    // a named pipe from holding the program until something writes to it.
    OpenFile file(::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (file.descriptor < 0 || ::fstat(file.descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return fail("Could not open file!");
    bytes.size = 0;
    switch (readAll(file.descriptor, bytes, static_cast<size_t>(info.st_size))) {
        case ReadResult::Complete:
            return 1;
        case ReadResult::Failed:
            return fail("Could not read file!");
        case ReadResult::TooLarge:
            break;
    }
    return fail("The file is too large to read!");
}

FileSink::FileSink(int descriptor) : descriptor_(descriptor) {}

bool FileSink::append(const char* data, size_t size) {
    if (failed_) return false;
    if (pending_.size() + size > kSinkPieceSize && !flush()) return false;
    if (size >= kSinkPieceSize) {
        failed_ = !writeAll(descriptor_, data, size);
        return !failed_;
    }
    pending_.append(data, size);
    return true;
}

bool FileSink::flush() {
    if (!failed_ && !pending_.empty()) failed_ = !writeAll(descriptor_, pending_.data(), pending_.size());
    pending_.clear();
    return !failed_;
}

int16_t replaceFileContents(const char* fileName, const ContentWriter& writeContents) {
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
    if (!writeAndReplace(fd, tempName, path, writeContents)) return 0;
    removeLeftovers(path);
    return 1;
}

int16_t replaceFileBytes(const char* fileName, const std::string& contents) {
    return replaceFileContents(
        fileName, [&contents](FileSink& sink) { return sink.append(contents.data(), contents.size()); });
}

}  // namespace infero
