// The sound kit: sound-device detection and set-up, one module played in
// the background, stopping, shutting down. No operation returns a failure:
// the kit reports it on a plain text screen and ends the program itself.
#pragma once

#include <string>

#include "session/session.h"

namespace music {

using session::ModuleHandle;

// Device by detection, port, IRQ and DMA unset, 44,100 Hz, the device's
// own output mode.
void ResetSoundSettings();

// Options from the environment variable "MIDAS", separated by blanks.
void ReadEnvironmentOptions();

// Options from the command-line parameters first .. first + count - 1; a
// count below 1 reads nothing.
void ReadCommandLineOptions(int first, int count);

// Finds the sound device (the one named, or the first of 1 to 5 found) and
// starts it.
void StartSoundKit();

// Loads an S3M or MOD module by its bare file name and plays it in the
// background on its channels plus extraChannels.
ModuleHandle LoadAndPlayModule(const std::string& fileName, int extraChannels);

// Stops and frees the module; the kit stays started.
void StopAndFreeModule(ModuleHandle handle);

// Undoes StartSoundKit and LoadAndPlayModule, last first.
void ShutDownSoundKit();

}  // namespace music
