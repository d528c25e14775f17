#include "hostdos/launch/formatlog.hpp"
#include "hostdos/launch/shown.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostdos/common/logline.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/format/geometry.hpp"
#include "hostdos/format/switches.hpp"
#include "hostdos/launch/editions.hpp"
#include "hostdos/launch/folder.hpp"

namespace launch {
namespace ll = hostdos::logline;
namespace {

// No writer makes a longer line (a field is at most a path, escaped); a longer one is not
// the record's, and only its first piece is kept in memory.
constexpr size_t kLongestLine = 64 * 1024;
// What one summary lists at most; the rest is counted, so a session that wrote a huge record
// still sums up in a few lines.
constexpr unsigned kListedRuns = 64, kListedFailures = 32;

bool digitsOnly(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A menu's option letter: the summary prints it as it is.
bool isJob(std::string_view s) {
    return s.size() == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z') || (s[0] >= '0' && s[0] <= '9'));
}

bool isDrive(std::string_view s) { return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] == ':'; }

const ll::VerdictWord* verdictOf(std::string_view word) {
    for (const ll::VerdictWord& v : ll::verdictWords) {
        if (v.word == word) return &v;
    }
    return nullptr;
}

// "3/10" or, for the system job, "1": the number, and the count as typed.
bool splitNumber(std::string_view s, std::string_view& number, std::string_view& count) {
    size_t slash = s.find('/');
    number = s.substr(0, slash);
    count = slash == std::string_view::npos ? std::string_view() : s.substr(slash + 1);
    return digitsOnly(number) && (slash == std::string_view::npos || digitsOnly(count));
}

enum class Kind { Format,
                  Diskette,
                  Stopped,
                  Unreadable };

// The line's kind, its fields in f (room for the longest kind).
Kind parse(std::string_view line, std::string_view* f) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t n = ll::split(line, f, ll::disketteFields);
    if (n == ll::formatFields && f[ll::fWord] == ll::formatWord && !f[ll::fTime].empty() && digitsOnly(f[ll::fCode]) &&
        !f[ll::fOutcome].empty()) {
        return Kind::Format;
    }
    if (n != ll::disketteFields || f[ll::dTime].empty() || !isJob(f[ll::dJob]) || !isDrive(f[ll::dDrive])) {
        return Kind::Unreadable;
    }
    std::string_view number, count;
    if (!splitNumber(f[ll::dNumber], number, count)) return Kind::Unreadable;
    if (f[ll::dWord] == ll::disketteWord && digitsOnly(f[ll::dCode]) && verdictOf(f[ll::dVerdict])) return Kind::Diskette;
    if (f[ll::dWord] == ll::stoppedWord && f[ll::dVerdict].substr(0, 7) == "stopped") return Kind::Stopped;
    return Kind::Unreadable;
}

// FORMAT's outcome as the summary names the cause: the medium's faults in the operator's
// words, the host's never as the diskette's.
std::string causeOf(std::string_view outcome) {
    if (outcome.substr(0, ll::hostPrefix.size()) == ll::hostPrefix) {
        outcome.remove_prefix(ll::hostPrefix.size());
        return "the host's fault, not the diskette's: " + shown(outcome);
    }
    if (outcome.substr(0, 19) == "Write protect error") return "write protected";
    if (outcome.substr(0, 9) == "Not ready") return "no diskette in the drive";
    return shown(outcome);
}

std::string sizeOfSwitches(std::string_view drive, std::string_view switches) {
    std::vector<std::string> args = hostdos::splitWords(switches);
    if (!drive.empty()) args.insert(args.begin(), std::string(drive));
    hostdos::FormatRequest r = hostdos::parseFormatArgs(args);
    const hostdos::Capacity* c = r.sizeKb ? hostdos::capacityByKb(*r.sizeKb) : nullptr;
    return c ? c->dosName : "";
}

std::string times(unsigned n) { return n == 1 ? "once" : std::to_string(n) + " times"; }
std::string plural(unsigned n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

}  // namespace

SessionSummary::Run& SessionSummary::runFor(std::string_view job, std::string_view number, std::string_view drive) {
    std::string_view n, count;
    splitNumber(number, n, count);
    int at = std::atoi(std::string(n).c_str());
    // A diskette numbered no higher than the last, another job or count: the job was chosen
    // again from the menu, a new run.
    bool same = !runs_.empty() && runs_.back().job == job[0] && runs_.back().typed == count &&
                runs_.back().drive == drive[0] && runs_.back().last < at && runs_.back().stopped.empty();
    if (!same) {
        if (runs_.size() == kListedRuns) {
            ++foldedRuns_;
            runs_.erase(runs_.begin());  // the latest runs matter most at the end of a session
        }
        Run run;
        run.job = job[0];
        run.drive = drive[0];
        run.typed = std::string(count);
        unsigned kb = drive[0] == 'A' ? kbA_ : drive[0] == 'B' ? kbB_
                                                               : 0;
        const hostdos::Capacity* c = kb ? hostdos::capacityByKb(int(kb)) : nullptr;
        run.size = c ? c->dosName : "";
        runs_.push_back(run);
    }
    Run& run = runs_.back();
    run.last = at;
    if (!pendingSize_.empty()) run.size = pendingSize_;
    return run;
}

void SessionSummary::diskette(const std::string_view* f) {
    Run& run = runFor(f[ll::dJob], f[ll::dNumber], f[ll::dDrive]);
    const ll::VerdictWord* verdict = verdictOf(f[ll::dVerdict]);
    const int code = std::atoi(std::string(f[ll::dCode]).c_str());
    // A diskette the edition proved new (its serial changed) is formatted whatever an earlier
    // FORMAT run for it said; the classic editions never judge, and their DONE stands for a
    // FORMAT that may have failed.
    const bool proven = !verdict->failed && verdict->word != "done";
    const bool failed = verdict->failed || (!proven && (pendingFailed_ > 0 || code != 0));
    if (!failed) {
        ++run.done;
        if (run.doneWord.empty()) run.doneWord = std::string(verdict->word);
    } else {
        ++run.failed;
        ++failedDiskettes_;
        std::string why;
        if (pendingFailed_ > 0) {
            why = causeOf(pendingReason_);
        } else if (pendingRuns_ == 0 && code > 128 && code < 128 + 65) {
            // FORMAT's own line is missing only when it could not write it: SIGKILL.
            why = "FORMAT killed by signal " + std::to_string(code - 128) + ", not the diskette's fault";
        } else {
            // The code tells something only where the verdict rests on it.
            why = verdict->failed ? std::string(verdict->word) : "failed";
            if (code != 0 && why == "failed") why += ", exit code " + std::to_string(code);
            why += pendingRuns_ == 0 ? " (FORMAT did not run)" : " after FORMAT";
        }
        if (run.failed <= kListedFailures) {
            run.failures += (run.failures.empty() ? "#" : ", #") + std::to_string(run.last) + " " + why;
        } else {
            ++run.unlisted;
        }
    }
    pendingRuns_ = pendingFailed_ = 0;
    pendingReason_.clear();
    pendingReasons_.clear();
    pendingSize_.clear();
}

void SessionSummary::add(std::string_view line) {
    std::string_view f[ll::disketteFields];
    switch (parse(line, f)) {
    case Kind::Format:
        ++pendingRuns_;
        if (f[ll::fOutcome] != ll::okOutcome) {
            ++pendingFailed_;
            pendingReason_ = std::string(f[ll::fOutcome]);
            bool seen = false;
            for (auto& [reason, count] : pendingReasons_) {
                if (reason == pendingReason_) ++count, seen = true;
            }
            if (!seen && pendingReasons_.size() < kListedFailures) pendingReasons_.emplace_back(pendingReason_, 1);
        }
        if (pendingSize_.empty()) pendingSize_ = sizeOfSwitches(f[ll::fDrive], f[ll::fSwitches]);
        break;
    case Kind::Diskette:
        diskette(f);
        break;
    case Kind::Stopped:
        runFor(f[ll::dJob], f[ll::dNumber], f[ll::dDrive]).stopped = shown(f[ll::dVerdict]);
        // The diskette not fed is no diskette: a run that follows counts afresh.
        runs_.back().last -= 1;
        break;
    case Kind::Unreadable:
        ++unreadable_;
        break;
    }
}

bool SessionSummary::anyFailed() const { return failedDiskettes_ > 0 || pendingFailed_ > 0; }

std::string SessionSummary::text() const {
    std::string text;
    if (foldedRuns_ > 0) text += "keltro-run: " + plural(foldedRuns_, "earlier run") + " of a job not shown (keltro-run --log shows them)\n";
    for (const Run& run : runs_) {
        std::string where = run.size.empty() ? std::string(1, run.drive) + ":" : run.size + ", " + run.drive + ":";
        text += std::string("keltro-run: job ") + run.job + " (" + where + "): " + plural(run.done + run.failed, "diskette");
        if (run.done + run.failed > 0) {
            text += ": " + std::to_string(run.done) + " " + (run.doneWord.empty() ? "formatted" : run.doneWord);
            if (run.failed > 0) text += ", " + std::to_string(run.failed) + " failed: " + run.failures;
            if (run.unlisted > 0) text += " and " + std::to_string(run.unlisted) + " more";
        }
        if (!run.stopped.empty()) text += "; " + run.stopped;
        text += "\n";
    }
    if (pendingRuns_ > 0) {
        // FORMAT lines no diskette line followed: an edition ended during its run, or FORMAT
        // started some other way.
        text += "keltro-run: FORMAT ran " + times(pendingRuns_) + (runs_.empty() ? "" : " more") + ": " +
                std::to_string(pendingRuns_ - pendingFailed_) + " succeeded, " + std::to_string(pendingFailed_) + " failed.\n";
        for (const auto& [reason, count] : pendingReasons_) {
            text += "keltro-run:   " + std::to_string(count) + " x " + shown(reason) + "\n";
        }
    } else if (runs_.empty()) {
        text += "keltro-run: FORMAT did not run.\n";
    }
    if (unreadable_ > 0) {
        text += "keltro-run: " + plural(unreadable_, "line") + " of the format log not understood (keltro-run --log shows them)\n";
    }
    return text;
}

bool forEachLine(int dir, const char* name, const std::string& shown, off_t from,
                 const std::function<void(std::string_view line, bool whole)>& each, std::string& error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
    int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 && errno == ELOOP && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        error = shown + " is " + describe(st) + ", not a regular file";
        return false;
    }
    if (fd < 0 || ::fstat(fd, &st) != 0 || (from > 0 && ::lseek(fd, from, SEEK_SET) < 0)) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = shown + " is " + describe(st) + ", not a regular file";
        ::close(fd);
        return false;
    }
    std::string line;
    bool cut = false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + shown + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        std::string_view piece(buffer, size_t(n));
        while (!piece.empty()) {
            size_t end = piece.find('\n');
            std::string_view part = piece.substr(0, end);
            size_t room = kLongestLine - line.size();
            if (part.size() > room) cut = true;
            line.append(part.substr(0, room));
            if (end == std::string_view::npos) break;
            each(line, !cut);
            line.clear();
            cut = false;
            piece.remove_prefix(end + 1);
        }
    }
    if (!line.empty() || cut) each(line, !cut);  // a last line without its newline
    ::close(fd);
    return true;
}

std::string readableLine(std::string_view line) {
    std::string_view f[ll::disketteFields];
    auto show = [](std::string_view s) { return shown(s); };
    switch (parse(line, f)) {
    case Kind::Format:
        return show(f[ll::fTime]) + "  FORMAT " + show(f[ll::fDrive]) + (f[ll::fSwitches].empty() ? "" : " ") +
               show(f[ll::fSwitches]) + " on " + show(f[ll::fMedium]) + ": " +
               (f[ll::fOutcome] == ll::okOutcome ? "ok" : "exit code " + show(f[ll::fCode]) + ", " + show(f[ll::fOutcome]));
    case Kind::Diskette: {
        std::string text = show(f[ll::dTime]) + "  job " + show(f[ll::dJob]) + ", diskette " + show(f[ll::dNumber]) + " (" +
                           show(f[ll::dDrive]) + "): " + show(f[ll::dVerdict]);
        if (f[ll::dCode] != "0") text += ", exit code " + show(f[ll::dCode]);
        if (!f[ll::dSerial].empty()) text += ", serial " + show(f[ll::dSerial]);
        if (!f[ll::dLabel].empty()) text += ", label " + show(f[ll::dLabel]);
        return text;
    }
    case Kind::Stopped:
        return show(f[ll::dTime]) + "  job " + show(f[ll::dJob]) + ": " + show(f[ll::dVerdict]);
    case Kind::Unreadable:
        break;
    }
    return "(not understood) " + show(line);
}

int sumUp(int dir, off_t from, const EditionDrives& edition, int status) {
    SessionSummary summary(edition.kbA, edition.kbB);
    std::string error;
    bool read = forEachLine(
        dir, "format.log", "format.log", from,
        [&summary](std::string_view line, bool whole) {
            if (!whole) summary.addUnreadable();
            else if (!line.empty()) summary.add(line);
        },
        error);
    hostdos::say(summary.text());
    if (!read && ::faccessat(dir, "format.log", F_OK, AT_SYMLINK_NOFOLLOW) == 0) hostdos::say("keltro-run: " + error + "\n");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && summary.anyFailed()) return kDisketteFailed << 8;
    return status;
}

bool printRecord(int dir, const std::string& shown, std::string& error) {
    // Written a piece at a time rather than a line at a time: a record of millions of lines.
    std::string out;
    bool read = forEachLine(
        dir, "format.log", shown, 0,
        [&out](std::string_view line, bool whole) {
            if (line.empty() && whole) return;
            out += readableLine(line) + (whole ? "\n" : " ... (cut: longer than any line of the record)\n");
            if (out.size() >= 65536) {
                hostdos::say(out);
                out.clear();
            }
        },
        error);
    hostdos::say(out);
    return read;
}

}  // namespace launch
