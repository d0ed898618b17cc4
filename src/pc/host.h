// The host: everything the magazine reaches outside itself. The system's
// code calls only these operations; which presenter shows the adapter (a
// window, a terminal, none) is the host's business.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pc {

// --- Video adapter -------------------------------------------------------

// The colour text memory: 25 rows of 160 bytes (character, attribute).
uint8_t* VideoMemory();

// Direct writes to video memory are done; they show from now on.
void VideoMemoryChanged();

// The adapter's I/O ports (sequencer 0x3C4/0x3C5, miscellaneous output
// 0x3C2, DAC 0x3C7/0x3C8/0x3C9).
void WritePort(uint16_t port, uint8_t value);
uint8_t ReadPort(uint16_t port);

// Video BIOS: set 80 x 25 colour text mode (mode 3): blank screen, default
// font, palette and 9-dot cells, cursor home.
void SetTextMode();

// Video BIOS: load count user glyphs of bytesPerGlyph scan lines into font
// block `block`, from code `first` on.
void LoadUserFont(const uint8_t* table, int bytesPerGlyph, int block, int count, int first);

// Video BIOS: the hardware cursor's position, 1-based.
void SetCursorPosition(int column, int row);
void GetCursorPosition(int& column, int& row);

// --- Keyboard ------------------------------------------------------------

struct KeyPress {
    uint8_t charCode = 0;  // 0 for keys without a character
    uint8_t scanCode = 0;
};

// Waits for the next typed key and takes it from the queue.
KeyPress ReadKey();

// True if a key is queued; takes nothing.
bool KeyWaiting();

// Empties the key queue.
void FlushKeys();

// A break request (Ctrl+C, Ctrl+Break, the window closed) is waiting to be
// noticed by the console.
bool BreakRequested();

// Records a code the console hands to the system (for the trace).
void NoteKeyCode(uint8_t code);

// Records the console's current text attribute (for the run reports).
void NoteTextAttribute(uint8_t attribute);

// --- Time and sound ------------------------------------------------------

// Returns after ms milliseconds; keys typed meanwhile stay queued.
void WaitMilliseconds(uint16_t ms);

// The PC speaker's beep.
void Beep();

// --- Sound output (for the sound kit) -------------------------------------

struct SoundFormat {
    int rate = 44100;  // Hz; clamped by OpenSoundOutput
    bool eightBit = false;
    bool mono = false;
};

// Opens the host's sound output (the sound card, or the --audio recording
// in its place) in this format; false when there is none.
bool OpenSoundOutput(SoundFormat& format);

enum class ModuleResult { PLAYING, BAD_MODULE, NO_MEMORY, DEVICE_FAILURE };

// Loads a module from its file's bytes and plays it in the background on
// the open output, repeating at its loop point; with no output open it
// plays to nobody. vblankTiming: MOD speed values above 32 set the speed.
ModuleResult PlayModule(const uint8_t* data, std::size_t size, bool vblankTiming, int extraChannels);
void StopModule();

// Closes the output; 0, or the errno of finishing the recording.
int CloseSoundOutput();

// A "sound ..." line of the --trace.
void NoteSoundCall(const std::string& call);

// The reader chose to go without music: the host's music key says there is
// none this run.
void DeclineMusic();

// --- Files and the program -----------------------------------------------

// Opens a file named by its bare name for reading in binary, looking in the
// current directory first, then beside the program file, then in the
// installed data directory. Only a regular file is read. On failure returns
// null and sets dosError to the DOS error number (2 file not found, 3 path
// not found, 5 access denied, ...).
std::FILE* OpenDataFile(const std::string& name, int& dosError);

// Why the last OpenDataFile failed, for the plain stderr line: what stands
// at the path, or the places tried. Empty after a success.
std::string LastFileNote();

// Opens the file that holds the gallery (the program's own, or the store
// kept beside it); its name for messages.
std::FILE* OpenGalleryStore(int& dosError, std::string& name);

// Long reads call this now and then: a signal that asked the program to end
// ends it here.
void CheckForSignals();

// The path of the program's own file, as the operating system knows it.
std::string ProgramFilePath();

// The magazine's own command-line parameters: parameter 1 onward, host
// options removed. ParameterCount is the count of parameters after 0.
int ParameterCount();
std::string Parameter(int index);  // 1-based; empty when absent
std::string EnvironmentVariable(const std::string& name);

// Ends the process with this exit code after the host has released what it
// holds (sound device, terminal, window) and written its run reports.
[[noreturn]] void Terminate(int exitCode);

// A line for standard error, for failures the screen cannot explain alone
// (the file behind an I/O error, the system's reason).
void ReportProblem(const std::string& line);

}  // namespace pc
