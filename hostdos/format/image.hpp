// A diskette image is replaced whole, never rewritten in place: the new diskette is built in
// a file of its own beside the real one (a link to the image is followed to it and stays a
// link) and renamed over it once complete. A run that is refused, fails or is killed, even by
// SIGKILL, leaves the old image byte for byte; a finished one leaves the new one.
//
// The file being built is named ".<image>.formatting-XXXXXX" and holds a lock while its run
// lives. Left behind by a kill, it is removed by the next run on the same image: a file of
// that name, of this user, whose lock nobody holds.
#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace hostdos {

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    // Opens the file behind path (links followed). False, with why, when it cannot be had.
    bool open(const std::string& path, std::string& why);
    uint64_t size() const { return uint64_t(old_.st_size); }
    const struct stat& info() const { return old_; }
    const std::string& realPath() const { return real_; }

    // Starts the new image: bytes long and all zero, or a copy of the old one.
    bool begin(uint64_t bytes, bool copyOld, std::string& why);
    const std::string& workPath() const { return work_; }
    // The file the tools work on (the new image while it is being built, else the image), as
    // a new descriptor that holds no lock of ours: a tool that leaves a process behind must
    // not keep the run's lock, which tells the next run a leftover from a living one. The
    // caller closes it; -1 with errno when it cannot be had.
    int forTool() const;
    // Puts the new image in place of the old one, with the old one's permissions.
    bool commit(std::string& why);
    void discard();
    // The errno behind the last failure of open, begin or commit; 0 when there was none (the
    // file is no regular one, or was replaced meanwhile).
    int error() const { return error_; }
    const std::string& folder() const { return dirPath_; }

private:
    std::string fault(const std::string& what);  // what, with errno's text; keeps errno
    int error_ = 0;
    void removeStale();
    int dir_ = -1;
    int old_fd_ = -1;
    int work_fd_ = -1;
    struct stat old_ {};
    std::string real_, dirPath_, base_, workName_, work_;
};

// For a signal handler: removes the image being built, if any (async-signal-safe).
void removeUnfinishedImage();

}  // namespace hostdos
