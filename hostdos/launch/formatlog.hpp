// The batch record (KELTRO_LOG, format.log in the work folder) as the launcher reads it:
// FORMAT's line for each run and the edition's line for each diskette it judged (the layout
// is hostdos/common/logline.hpp). After a session the launcher sums up, per run of a job,
// which diskettes failed and why; `--log` shows the whole record for a person. The file is
// read in pieces, so a record of any size takes the same little memory.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace launch {

struct EditionDrives;

// The status the launcher exits with when the edition ended by itself (status 0) but a
// diskette of the session failed, so that a script feeding the keys can tell.
constexpr int kDisketteFailed = 3;

// The session's lines, taken one at a time; only what the summary will print is kept.
class SessionSummary {
public:
    // The capacities of the edition's drives, for a job whose FORMAT lines name no size.
    SessionSummary(unsigned kbA, unsigned kbB) : kbA_(kbA), kbB_(kbB) {}

    void add(std::string_view line);         // one line, without its newline
    void addUnreadable() { ++unreadable_; }  // a line too long to be one of the record's

    // One line per run of a job, then the FORMAT runs no diskette line followed, then the
    // lines not understood; every line begins with "keltro-run: " and ends in \n.
    std::string text() const;
    bool anyFailed() const;

private:
    struct Run {
        char job = 0;
        char drive = 0;
        std::string typed;  // the count as typed
        std::string size;   // "1.44M", from FORMAT's switches or the drive
        int last = 0;       // the number of the last diskette line
        unsigned done = 0;
        unsigned failed = 0;
        std::string doneWord;   // "formatted", "system made", "done"
        std::string failures;   // "#3 write protected, #7 ..."
        unsigned unlisted = 0;  // failures beyond what is listed
        std::string stopped;    // "stopped after 4 of 10"
    };
    Run& runFor(std::string_view job, std::string_view number, std::string_view drive);
    void diskette(const std::string_view* f);

    unsigned kbA_, kbB_;
    std::vector<Run> runs_;
    unsigned foldedRuns_ = 0;  // runs beyond what is listed
    // FORMAT's lines since the last diskette line: how many, the last failure's reason, and
    // (for lines no diskette line follows) each reason with its count, first seen first.
    unsigned pendingRuns_ = 0, pendingFailed_ = 0;
    std::string pendingReason_;
    std::vector<std::pair<std::string, unsigned>> pendingReasons_;
    std::string pendingSize_;
    unsigned unreadable_ = 0;
    unsigned failedDiskettes_ = 0;
};

// Calls each(line, whole) for every line of the record from byte `from` on, read in pieces:
// a line longer than any the writers make is passed once, cut, with whole false. False with
// `error` set when the record cannot be read.
bool forEachLine(int dir, const char* name, const std::string& shown, off_t from,
                 const std::function<void(std::string_view line, bool whole)>& each, std::string& error);

// One line of the record as `--log` shows it: the fields in words, through the floppy world's
// one printable filter (launch::shown); a line not in the record's form is shown as it is,
// marked.
std::string readableLine(std::string_view line);

// Prints the summary of what the session added to the record (from byte `from`) and returns
// the wait status to end like: the edition's own, unless it ended by itself with 0 and a
// diskette failed, then exit status kDisketteFailed.
int sumUp(int dir, off_t from, const EditionDrives& edition, int status);

// `--log`: the whole record of the work folder, readable.
bool printRecord(int dir, const std::string& shown, std::string& error);

}  // namespace launch
