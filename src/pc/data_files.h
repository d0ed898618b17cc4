// Where the magazine's files are found, and opening them safely: only a
// regular file (or a link to one) is ever read, and opening never blocks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pc {

// The places a bare file name is looked up, in order: the current
// directory, beside the program, the data directory relative to the
// program (so a moved install still works), the configured data directory.
std::vector<std::string> DataDirectories();

// Opens a file by path for reading: a regular file only (anything else
// fails with the DOS read error, as a directory always did), without blocking on a FIFO
// or a device. On failure sets dosError and a note of what was wrong.
std::FILE* OpenRegularFile(const std::string& path, int& dosError, std::string& note);

// Looks a bare name up in DataDirectories and opens it from the first
// place that has an entry of that name; a name with a slash is opened as
// it stands. On failure sets dosError and a note: what stands there, or
// the places tried.
std::FILE* FindAndOpenDataFile(const std::string& name, int& dosError, std::string& note);

// Whether this build keeps the gallery as a file of its own beside the data
// (else it is the program file's tail), and that file's name.
bool GalleryStoreIsSeparate();
std::string GalleryStoreName();

}  // namespace pc
