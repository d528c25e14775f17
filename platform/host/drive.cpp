// The drive-ready query on the host: a drive letter is an mtools drive, and it is ready
// exactly when mtools can read a FAT file system there. The drive map is mtools' own
// (MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf), so an image or a real device both work.
//
// No drive may hang the program: a drive file that is neither a regular file nor a block
// device (a FIFO, a terminal, a folder) is not ready and is never opened, and a drive that
// does not answer within the time limit is not ready either.
#include <sys/stat.h>

#include "hosted/path.hpp"
#include "hostdos/common/mtoolsrc.hpp"
#include "platform/host/os.hpp"
#include "platform/host/spawn.hpp"

namespace host {
namespace {

constexpr int queryLimitMs = 10'000;

}  // namespace

bool HostOs::freeSpace(char driveLetter) {
    const bool letter = (driveLetter >= 'A' && driveLetter <= 'Z') || (driveLetter >= 'a' && driveLetter <= 'z');
    if (!letter) return false;
    const std::optional<std::string> minfo = hosted::findTool("minfo");
    if (!minfo) return false;
    terminal_.beforeDriveQuery();
    if (hostdos::holdsNoDiskette(hostdos::findMtoolsDrive(driveLetter))) return false;
    const char drive[] = {driveLetter, ':', 0};
    const char* const argv[] = {minfo->c_str(), drive, nullptr};
    // Its report and any complaint about a missing diskette stay off the screen.
    SpawnOptions options;
    options.quiet = true;
    options.terminal = &terminal_;
    options.timeoutMs = queryLimitMs;
    return spawnAndWait(argv, options) == 0;
}

}  // namespace host
