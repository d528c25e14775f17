// The work folder and the files the launcher keeps in it. Every name is looked at and
// opened relative to a descriptor of the folder, never through a link and never by opening
// something that could block (a FIFO, a device), so nothing planted in the folder or swapped
// in while the launcher runs can make it write anywhere else.
#pragma once
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace launch {

// "a symbolic link", "a FIFO", "a folder"...: what a non-regular file is, for messages.
std::string describe(const struct stat& st);

// Makes every missing folder of path (each one readable only by its owner), then returns its
// canonical form. Empty, with error set, when that cannot be done.
std::string makeFolders(const std::string& path, std::string& error);

// Refuses a folder the user does not own or that others can write to: they could plant
// files in it or replace the ones the launcher writes. Also refuses a folder on the way to
// it that everyone may write without the sticky bit, where the folder itself can be swapped.
// Returns the reason, empty when the folder is safe.
std::string unsafeFolder(int fd, const std::string& shown);
std::string unsafeAncestors(const std::string& canonical);

// Opens (and, when create is set, first makes) the folder name inside dir without following
// a link. -1 with error set when it cannot.
int openFolderAt(int dir, const char* name, bool create, const std::string& shown, std::string& error);

// Empty when name in dir is missing or a regular file; else why the launcher will not use it.
std::string notOwnFile(int dir, const char* name, const std::string& shown);

// Reads a regular file (at most limit bytes) without following a link at its last name and
// without blocking on anything else. False with error set when it cannot.
bool readRegular(int dir, const char* name, const std::string& shown, std::string& text, std::string& error, size_t limit = 1 << 20);

// The file's size when it is a regular file, else 0.
off_t regularSize(int dir, const char* name);

// Writes content to a new file beside name and renames it over name: a link at name is
// replaced, never written through, and a reader sees the old file or the new one whole.
bool replaceFile(int dir, const char* name, std::string_view content, mode_t mode, std::string& error);

// Removes what a killed or failed run of the launcher left of its new files beside name
// (".NAME.partial-XXXXXX"), by the rules FORMAT uses for its own leftovers.
void removeUnfinished(int dir, const char* name);

// Where a test plants something at the name of the next new file: when set, it gives that
// name instead of a random one.
extern std::string (*testTempName)(const char* name);

// A zero-filled file of size bytes at name, where nothing is: an unformatted diskette.
bool createBlankImage(int dir, const char* name, off_t size, std::string& error);

}  // namespace launch
