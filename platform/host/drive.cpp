// The drive queries on the host: a drive letter is an mtools drive, and it is ready exactly
// when mtools can read a FAT file system there. The drive map is mtools' own (MTOOLSRC,
// ~/.mtoolsrc, /etc/mtools.conf), so an image or a real device both work.
//
// No drive may hang the program: a drive file that is neither a regular file nor a block
// device (a FIFO, a terminal, a folder) is not ready and is never opened, and a drive that
// does not answer within the time limit is not ready either.
#include "platform/host/drive.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include "hosted/path.hpp"
#include "hostdos/common/mtoolsrc.hpp"
#include "platform/host/os.hpp"
#include "platform/host/spawn.hpp"
#include "system/text.hpp"

namespace host {
namespace {

constexpr int queryLimitMs = 10'000;
// minfo's whole report is under 2 KiB; more is not a report of a diskette.
constexpr size_t reportLimit = 16 * 1024;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// minfo on the drive with its standard output to `output` (-1: nowhere). Its complaints about
// a missing diskette stay off the screen. The exit status, or notStarted when the drive cannot
// be asked at all.
int runMinfo(ChildTerminal& terminal, char driveLetter, int output) {
    if (!isLetter(driveLetter)) return notStarted;
    const std::optional<std::string> minfo = hosted::findTool("minfo");
    if (!minfo) return notStarted;
    terminal.beforeDriveQuery();
    if (hostdos::holdsNoDiskette(hostdos::findMtoolsDrive(driveLetter))) return notStarted;
    const char drive[] = {driveLetter, ':', 0};
    const char* const argv[] = {minfo->c_str(), drive, nullptr};
    SpawnOptions options;
    options.quiet = true;
    options.output = output;
    options.terminal = &terminal;
    options.timeoutMs = queryLimitMs;
    return spawnAndWait(argv, options);
}

// The value after `key` up to the end of the first line that starts with it. Only the line's
// start counts: the report quotes the image's name and the boot sector's banner, and a name
// such as "serial number: 11111111.img" must not stand for the diskette's own serial.
std::string_view valueAfter(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.substr(0, key.size()) == key) return line.substr(key.size());
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

bool parseSerial(std::string_view value, uint32_t& serial) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
    if (value.size() != 8) return false;
    uint32_t v = 0;
    for (char c : value) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return false;
        v = v << 4 | static_cast<uint32_t>(digit);
    }
    serial = v;
    return true;
}

// disk label="NAME       ": the eleven characters between the quotes.
void parseLabel(std::string_view value, char (&label)[12]) {
    label[0] = 0;
    if (value.size() < 2 || value.front() != '"') return;
    value.remove_prefix(1);
    const size_t end = value.rfind('"');
    if (end == std::string_view::npos) return;
    value = value.substr(0, end);
    int n = 0;
    for (char c : value) {
        if (n == 11) break;
        label[n++] = c >= 0x20 && c < 0x7F ? c : '?';
    }
    while (n > 0 && label[n - 1] == ' ') --n;
    label[n] = 0;
    if (std::string_view(label) == "NO NAME") label[0] = 0;
}

}  // namespace

VolumeId parseVolumeId(std::string_view report) {
    VolumeId id{false, 0, {}};
    id.present = parseSerial(valueAfter(report, "serial number:"), id.serial);
    parseLabel(valueAfter(report, "disk label="), id.label);
    return id;
}

VolumeId readVolumeId(ChildTerminal& terminal, char driveLetter) {
    const VolumeId none{false, 0, {}};
    // A file of memory for the report: minfo never blocks on a full pipe, and nothing of it
    // is left on disk.
    const int output = memfd_create("minfo-report", MFD_CLOEXEC);
    if (output < 0) return none;
    const int status = runMinfo(terminal, driveLetter, output);
    char report[reportLimit];
    const ssize_t n = status == 0 ? pread(output, report, sizeof report, 0) : -1;
    close(output);
    if (n <= 0) return none;
    return parseVolumeId(std::string_view(report, static_cast<size_t>(n)));
}

bool HostOs::freeSpace(char driveLetter) { return runMinfo(terminal_, driveLetter, -1) == 0; }

bool HostOs::volumeSerial(char driveLetter, uint32_t& serial) {
    const VolumeId id = readVolumeId(terminal_, driveLetter);
    lastId_ = id;
    lastIdDrive_ = sys::text::upper(driveLetter);
    if (id.present) serial = id.serial;
    return id.present;
}

}  // namespace host
