// What the host tells about the diskette in a drive, read the way the drive check reads it:
// mtools' minfo, never on a drive file that would block, and never for longer than the
// drive check's time limit.
#pragma once
#include <stdint.h>

#include <string_view>

namespace host {

class ChildTerminal;

// The diskette's identity from its boot sector. present: minfo read the drive and the boot
// sector carries a serial (DOS 4 and later write one; a DOS 3 diskette, a blank or unreadable
// one, an empty drive have none). label: the boot sector's volume label, trailing blanks cut,
// "" when there is none ("NO NAME" is how DOS writes none); only printable ASCII is kept, so
// nothing from a diskette reaches a terminal or a log as a control sequence.
struct VolumeId {
    bool present;
    uint32_t serial;
    char label[12];
};

VolumeId readVolumeId(ChildTerminal& terminal, char driveLetter);

// The part of minfo's report that readVolumeId reads: "serial number: 1A2B3C4D" and
// disk label="NAME       ". Pure, for the tests.
VolumeId parseVolumeId(std::string_view minfoReport);

}  // namespace host
