// Files in and out, for the run reports and the build tools. An output to a
// plain file (or a path that does not exist yet) is written beside it under
// a temporary name and renamed into place only when whole; any other path
// (a symbolic link, /dev/stdout, a device, a pipe) is written in place and
// never renamed over.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace pc {

// Reads all of path into bytes. False when it cannot be read.
bool ReadFileWhole(const std::string& path, std::string& bytes);

struct OutputFile {
    std::string path;
    std::string staging;  // the temporary file beside path; empty when written in place
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failure
};

// The descriptor the program already holds that path names (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N), or -1: writing through it keeps
// a >> redirection appending instead of truncating what the shell opened.
int DescriptorOf(const std::string& path);

// True when path would be written in place rather than staged.
bool WrittenInPlace(const std::string& path);

bool OpenOutput(OutputFile& out, const std::string& path);
bool WriteOutput(OutputFile& out, const void* data, std::size_t size);
// Flushes, closes and moves the file into place; false (the staging file
// removed) on any failure.
bool FinishOutput(OutputFile& out);
void AbandonOutput(OutputFile& out);
// "cannot write PATH: the system's reason"
std::string OutputFailure(const OutputFile& out);

// The whole of bytes to path, as above. False on failure, with the
// one-line reason in error when given.
bool WriteFileWhole(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// An output to a FIFO waits for a reader until stop() says to give up
// (an ending signal); it then fails with EINTR.
void StopWaitingWhen(bool (*stop)());

// Flushes the standard output; false when anything written to it was lost
// (a full disk, a closed descriptor), with the reason kept for the message.
bool FlushStandardOutput();
// "cannot write the standard output: the system's reason"
std::string StandardOutputFailure();

}  // namespace pc
