// One pattern cell as the source writes it, tracker style:
//   "C#4 05 48 J37"   note, instrument, volume, effect
//   "... .. .. ..."   nothing new on this row
// A note is a name (C- C# D- ... B-) and an octave 0-7, "^^^" cuts the
// note; the instrument is 01-99 and the volume 00-64, both decimal; the
// effect is a letter A-Z and two hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

#include "song.h"

namespace s3mcompose {

// False with a message when the text is not a cell.
bool ParseCell(std::string_view text, Cell& cell, std::string& error);

// "C-4" from a stored note, for messages and round trips.
std::string NoteName(std::uint8_t note);

}  // namespace s3mcompose
