// The batch record (KELTRO_LOG): one line of tab-separated fields per event, written by FORMAT
// for each run and by the edition for each diskette it judged, read back by the launcher.
// Both writers and the reader take the layout from here, so a field added on one side cannot
// be misread on the other.
//
//   2026-12-20T18:30:05+01:00  FORMAT    B:  /home/u/work/b.img  /U/F:720  4  Write protect error
//   2026-12-20T18:30:06+01:00  DISKETTE  B   3/10  B:  4  failed
//   2026-12-20T18:30:41+01:00  DISKETTE  B   4/10  B:  0  formatted  1A2B-3C4D  KELTRO
//   2026-12-20T18:31:02+01:00  STOPPED   B   5/10  B:     stopped after 4 of 10
//
// (tabs shown as blanks). Every field is one line of printable text: a tab, a newline or any
// other control character inside it is written as \xNN, so a field can never split a line.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hostdos::logline {

// FORMAT's line, one per run: the outcome is "ok" or the reason it failed, a fault of the
// host starting with "host: ".
enum FormatField : size_t { fTime,
                            fWord,
                            fDrive,
                            fMedium,
                            fSwitches,
                            fCode,
                            fOutcome,
                            formatFields };
inline constexpr std::string_view formatWord = "FORMAT";
inline constexpr std::string_view okOutcome = "ok";
inline constexpr std::string_view hostPrefix = "host: ";

// The edition's line, one per diskette judged, and one for an ESC at the insert line:
// the job's letter, the diskette as N/M (its number and the count as typed), the drive, the
// exit code, the verdict word, and the serial and label the verdict read after FORMAT.
enum DisketteField : size_t { dTime,
                              dWord,
                              dJob,
                              dNumber,
                              dDrive,
                              dCode,
                              dVerdict,
                              dSerial,
                              dLabel,
                              disketteFields };
inline constexpr std::string_view disketteWord = "DISKETTE";
inline constexpr std::string_view stoppedWord = "STOPPED";

// The verdict words, in the order of the engine's verdicts (sys::DisketteVerdict), each with
// whether it means the diskette failed. A STOPPED line's verdict is "stopped after N of M".
struct VerdictWord {
    std::string_view word;
    bool failed;
};
inline constexpr VerdictWord verdictWords[] = {
    {"formatted", false},
    {"failed", true},
    {"not ready", true},
    {"serial unchanged", true},
    {"system made", false},
    {"system not made", true},
    {"done", false},
    {"stopped", false},
};

// One field's text as the line holds it: leading and trailing blanks and newlines dropped,
// newlines inside made blanks, every other control character (C1 in UTF-8 too) made \xNN.
std::string field(std::string_view text);

// The fields, each made a field, joined by tabs and ended by a newline.
std::string join(std::initializer_list<std::string_view> fields);

// Splits a line (without its newline) at tabs into at most `room` views. Returns how many
// fields the line has, which is more than `room` for a line with too many.
size_t split(std::string_view line, std::string_view* fields, size_t room);

// The time field: local time with its offset from UTC, "2026-12-20T18:30:05+01:00".
// stamp() writes the 25 characters (no NUL) from the Unix time and the offset in seconds east
// of UTC; it only does arithmetic, so a signal handler may call it.
inline constexpr size_t stampSize = 25;
void stamp(char* out, long long unixTime, long offsetSeconds);
// The digits of n (not negative), at least `width` of them with leading zeros, at out; returns
// the end. Arithmetic only, for the stamp and for a line a signal handler finishes.
char* digits(char* out, long long n, int width = 1);
long localOffset(long long unixTime);  // not for a signal handler: it reads the time zone
std::string now();

// The record file KELTRO_LOG names, open for appending: only an absolute path, never through
// a symbolic link, and only a regular file of this user (made 0600 when missing). -1 when
// there is none or it is refused; such a log is left alone and the program goes on. When the
// file could not be opened for a reason of the host (no descriptor left, no space for a new
// one, no permission), `error` gets its errno, so that the loss can be said. A record found
// ending inside a line gets a newline first, so the next line stands on its own.
int openLog(int* error = nullptr);

// Appends one whole line with O_APPEND, so concurrent writers never interleave. On a short
// write (a full disk, a file size limit) the part written is cut off again, so the file ends
// at a line's end as before. Returns 0, or the errno of the failure. Async-signal-safe.
int appendWhole(int fd, const char* line, size_t size);

// openLog, appendWhole, close: 0 when written or when there is no log to write (or one that
// is refused), else the errno of the failure.
int append(std::string_view line);

// "<who>: the record in KELTRO_LOG could not be written (<reason>); this line is missing
// from it." on standard error. The reason is strerror's, so not for a signal handler;
// tellLost writes the same without the reason and may be called from one.
void tellNotWritten(const char* who, int error);
void tellLost(const char* who);

}  // namespace hostdos::logline
