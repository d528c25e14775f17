// The drive-ready query on the host: a drive letter is an mtools drive, and it is ready
// exactly when mtools can read a FAT file system there. The drive map is mtools' own
// (MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf), so an image or a real device both work.
#include "platform/host/os/host_os.hpp"
#include "platform/host/os/spawn.hpp"

namespace host {

bool HostOs::freeSpace(char driveLetter) {
    const bool letter = (driveLetter >= 'A' && driveLetter <= 'Z') || (driveLetter >= 'a' && driveLetter <= 'z');
    if (!letter) return false;
    char minfo[4096];
    if (!findOnPath("minfo", minfo, sizeof minfo)) return false;
    beforeDriveQuery();
    const char drive[] = {driveLetter, ':', 0};
    const char* const argv[] = {minfo, drive, nullptr};
    // Its report and any complaint about a missing diskette stay off the screen.
    return spawnAndWait(argv, true) == 0;
}

}  // namespace host
