#!/usr/bin/env python3
"""Writes glimmox1.song, the issue's music, from the parts below.

The song file is what the build reads (s3mcompose turns it into
GLIMMOX1.S3M); this script is the composer's bench: chords, melodies and
drum grooves are written once here as short strings and laid into the
64-row patterns by song_parts.py. Change a part, run
`python3 content/music/compose.py`, and commit both files.

Notation used below:
  chords   "Dm", "Bb", "A", "F/C" (over C), "Asus" - one a bar
  melody   one token an eighth note (two rows): "D5", "C#5", "Bb4";
           "-" holds, "^" cuts, "a:b" two sixteenths, "|" between bars
  drums    one character a sixteenth (a row), see KIT in song_parts.py
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # leave no cache beside the sources
from song_parts import (BAR, BASS, BELLS, ECHO, I_BELL, I_LEAD, I_SOLO, KICK, LEAD, SNARE, Pattern, arp,  # noqa: E402
                        bass, bell_answer, crash, drums, keys, label_bars, melody, note_number, pad, pitch_class,
                        progression, rest, twin)

SONG = pathlib.Path(__file__).with_name("glimmox1.song")
# everything in the song file from this line on is written here; the rest is kept
MARKER = "# --- order list and patterns: written by compose.py"
LOOP_TO = 2  # the order the song jumps back to: the build, so the intro plays once

# --- chords, a bar each, and lines ------------------------------------------

VERSE = "Dm F/C Gm/Bb A Dm Bb Eb A"
CHORUS = "Bb C Dm F/A Gm Eb Bb/F A"
DEEP = "Gm Dm/F Eb Bb/D Cm Gm/Bb Eb A"
RISE = "Bb C Dm F/A Gm Eb Bb B"
HOME = "Em C Bb A"

VERSE_LINE = ("A4 - D5 - E5 F5 - E5 | C5 - - - - - A4 C5 | D5 - Bb4 - G4 - Bb4 C5 | C#5 - - - E5 - - - |"
              "A4 - D5 - E5 F5 - A5 | G5 - F5 - D5 - - F5 | G5 - - Bb5 - G5 Eb5 - | E5 - C#5 - A4 - ^ -")
VERSE2_LINE = ("D5 - A5 - G5 F5 - E5 | E5 - C5 - - - A4 C5 | D5 - Bb4 - D5 - G5 - | E5 - C#5 - E5 - A5 - |"
               "A5 - - G5 F5 - E5 F5 | D5 - - - F5 - Bb5 - | G5 - Eb5 - G5 - Bb5 C6 | C#6 - - - A5 - E5:F5 G5")
HOOK = ("D6 - - C6 - - Bb5 - | C6 - - - E5 - G5 - | A5 - - G5 - - F5 - | A5 - - - C6 - - - |"
        "Bb5 - - A5 - - G5 - | G5 - - - Bb5 - Eb6 - | D6 - - C6 - - Bb5 - | C#6 - - - E6 - - - ")
HOOK2 = ("D6 - - C6 - - Bb5 C6 | C6 - - - E5 - G5 A5 | A5 - - G5 - - F5 G5 | A5 - - - C6 - D6 - |"
         "Bb5 - - A5 - - G5 A5 | G5 - - - Bb5 - Eb6 F6 | D6 - - C6 - - Bb5 D6 | C#6 - - - E6 - - - ")
DEEP_LINE = ("Bb4 - - - D5 - - - | C5 - - - A4 - - - | G4 - - - Bb4 - Eb5 - | D5 - - - - - - - |"
             "Eb5 - - - G5 - - - | F5 - - - D5 - - - | Eb5 - - - G5 - Bb5 - | A5 - - - E5 - D5 C#5")
BELL_LINE = "D6 - - - C6 - A5 - | Bb5 - - - F5 - D5 - | G5 - Bb5 - Eb6 - D6 - | C#6 - - - - - - - "
SOLO_LINE = ("E5:F#5 G5:B5 E6 - D6:B5 A5:G5 | F#5 - D5 - A5 - D6:C6 B5 | C6 - A5:G5 E5 - A5:B5 C6:E6 |"
             "D#6 - B5 - F#5 - A5 - | E6 - - D6 B5 - G5:A5 B5 | C6 - - B5 G5 - E5 - | F6 - - E6 C6 - A5 - |"
             "B5 - - - D#6 - F#6 - ")
HOME_LINE = "E5 - - - G5 - B5 - | C6 - - - G5 - E5 - | D5 - - - F5 - Bb5 - | A5 - - - C#6 - - ^"

GROOVES = {
    # name: (kick and toms, snare and hats)
    "hats": ("................", "..x...x...x...x."),
    "half": ("k.......k.......", "..h...h...h...h."),
    "four": ("k...k...k...k...", "..h.s.h...h.s.h."),
    "verse": ("k...k...k...k..q", "x.h.s.h.x.hhs.h."),
    "verse2": ("k..q..k...k..q..", "x.h.s.hgx.hgs.h."),
    "chorus": ("k...k...k...k.q.", "h.o.s.o.h.o.s.oh"),
    "climax": ("k...k..qk...k.q.", "hho.s.ohh.o.s.oh"),
    "climax2": ("k..qk...k..qk...", "hho.s.ohhgo.s.oo"),
    "fill": ("k...k...k..tt.mm", "h.h.s.h.s.s.ssrs"),
    "fill2": ("k...k...tt.mm.ll", "h.o.s.o.s.ssrsss"),
    "roll": ("k...k...k...k...", "s.s.s.s.ssssssss"),
}
HALVES = ("first", "second")


def groove(p, name, scale=1.0, last=None):
    """The same groove in all four bars, the last one replaced by `last`."""
    for bar in range(4):
        kick, snare = GROOVES[last if last and bar == 3 else name]
        drums(p, bar, kick, snare, scale)


def bars(line, first, count=4):
    """Bars first..first+count-1 (counting from 0) of a line written with '|' between bars."""
    return " ".join(line.split("|")[first:first + count])


def half(symbols, which, shift=0):
    return progression(symbols, shift)[4 * which:4 * which + 4]


# --- the sections, each a list of patterns -----------------------------------

def section(label, chords):
    p = Pattern(label)
    label_bars(p, chords)
    return p


def intro():
    """The pad alone, then the arpeggio, hats and the bells' line."""
    c = half(VERSE, 0)
    first = section("intro: pad and bells", c)
    pad(first, c, 18, swell=8)
    for bar, chord in enumerate(c):
        first.put(BELLS, bar * BAR, chord.tone_above(67, 2), I_BELL, 24)
        first.put(BELLS, bar * BAR + 8, chord.tone_above(67, 1), I_BELL, 18)
    c = half(VERSE, 1)
    second = section("intro: the arpeggio wakes", c)
    pad(second, c, 24)
    arp(second, c, 12, rise=14)
    groove(second, "hats", 0.8)
    melody(second, BELLS, BELL_LINE, I_BELL, 22, vibrato=False)
    return [first, second]


def build():
    """Kick and bass, then the snare; a roll into the verse."""
    pats = []
    for which, label in enumerate(("build: kick and bass", "build: the snare comes in")):
        c = half(VERSE, which)
        p = section(label, c)
        pad(p, c, 24)
        arp(p, c, 24)
        bass(p, c, 30 + 6 * which, "offbeat")
        if which == 0:
            rest(p, 0, LEAD, ECHO)  # after the loop, the outro's lead stops here
            groove(p, "half", 0.85)
        else:
            groove(p, "four", 0.9, last="roll")
            for row in range(48, 64, 2):
                p.put(SNARE, row, vol=22 + (row - 48) * 2)
        pats.append(p)
    return pats


def verse(number, line, rhythm, beat, volume):
    pats = []
    for which in (0, 1):
        c = half(VERSE, which)
        p = section("verse %d, %s half" % (number, HALVES[which]), c)
        if which == 0:
            crash(p, 0, 36)
        pad(p, c, 16)
        arp(p, c, 17, rhythm)
        bass(p, c, 34 + number - 1, "drive" if number == 1 else "funk")
        groove(p, beat, 0.88, last="fill" if which else None)
        melody(p, LEAD, bars(line, 4 * which), I_LEAD, volume, echo=(3, volume - 22))
        if number == 2 and which == 1:
            bell_answer(p, c, 20)
        pats.append(p)
    return pats


def chorus(number):
    """The hook; the second time the bells answer and the last bar drops out into the breakdown."""
    pats = []
    for which in (0, 1):
        c = half(CHORUS, which)
        p = section("chorus %d, %s half" % (number, HALVES[which]), c)
        crash(p, 0, 40)
        pad(p, c, 26)
        arp(p, c, 24, "eighths")
        bass(p, c, 40, "drive")
        melody(p, LEAD, bars(HOOK if number == 1 else HOOK2, 4 * which), I_LEAD, 44, echo=(3, 20))
        if number == 1:
            groove(p, "chorus", last="fill2" if which else None)
        elif which == 0:
            groove(p, "chorus")
            bell_answer(p, c, 24)
        else:
            groove(p, "chorus", last="chorus")
            drums(p, 3, "k...............", "s...............")
            bell_answer(p, c[:3], 24)
            crash(p, 48, 34)
        pats.append(p)
    return pats


def interlude():
    """The bells sing, the arpeggio gallops, toms in the gaps; then a low line under the bells."""
    pats = []
    for which in (0, 1):
        c = half(VERSE, 1)
        p = section("interlude, %s time" % HALVES[which], c)
        rest(p, 0, LEAD, ECHO)
        pad(p, c, 22)
        arp(p, c, 30, "gallop" if which == 0 else "sixteenths")
        bass(p, c, 36, "funk")
        groove(p, "verse2", last="fill" if which else None)
        melody(p, BELLS, BELL_LINE, I_BELL, 34, vibrato=False)
        if which == 1:
            melody(p, ECHO, BELL_LINE, I_SOLO, 22, shift=-12)
        pats.append(p)
    return pats


def breakdown():
    """No drums, no bass: keys, pad and bells, then the lead alone, then a pulse under it."""
    c = half(DEEP, 0)
    first = section("breakdown: keys and pad", c)
    for channel in (BASS, LEAD, ECHO):
        first.put(channel, 0, "cut")  # the held notes of the chorus stop
    pad(first, c, 9)
    keys(first, c, 16)
    for bar, chord in enumerate(c):
        first.put(BELLS, bar * BAR + 4, chord.tone_above(76, 0), I_BELL, 12)
    c = half(DEEP, 1)
    second = section("breakdown: the lead alone", c)
    pad(second, c, 9)
    keys(second, c, 15)
    melody(second, LEAD, bars(DEEP_LINE, 4), I_LEAD, 20, echo=(6, 8))
    c = half(DEEP, 0)
    third = section("breakdown: a pulse under it", c)
    pad(third, c, 11)
    keys(third, c, 18)
    bass(third, c, 20, "long")
    melody(third, LEAD, bars(DEEP_LINE, 0), I_LEAD, 24, shift=12, echo=(6, 10))
    for bar in range(4):
        drums(third, bar, "................", "..x...x...x...x." if bar < 2 else "..x.x.x.x.x.x.xx", 0.6)
    return [first, second, third]


def rise():
    """The kick returns, the snare doubles and doubles again; B major lifts into E minor."""
    c = half(RISE, 0)
    first = section("rise: the kick returns", c)
    rest(first, 0, LEAD, ECHO)
    pad(first, c, 18, swell=6)
    arp(first, c, 14, "sixteenths", rise=14)
    bass(first, c, 32, "offbeat")
    for bar in range(4):
        snare = "..h...h.r..hr.h." if bar < 2 else "r.h.r.h.r.h.r.hr"
        drums(first, bar, "k...k...k...k...", snare, 0.75 + 0.05 * bar)
    c = half(RISE, 1)
    second = section("rise: the roll", c)
    pad(second, c, 24, swell=8)
    arp(second, c, 28, "sixteenths", rise=10)
    bass(second, c, 38, "drive")
    for bar, snare in enumerate(("r.r.r.r.r.r.r.r.", "r" * 16, "r" * 16, "s" * 16)):
        drums(second, bar, "k...k...k...k...", snare)
    for row in range(16, 64):
        second.put(SNARE, row, vol=18 + (row - 16) * 0.66)
    for row in range(56, 64):
        second.put(SNARE, row, fx="Q12")
    second.put(LEAD, 48, note_number("B4"), I_LEAD, 30)
    for row in range(50, 64, 2):
        second.put(LEAD, row, fx="U63")
    return [first, second]


def climax():
    """The chorus a tone higher, in E minor, with everything; the second time with twin leads."""
    pats = []
    for round_, line in enumerate((HOOK, HOOK2)):
        for which in (0, 1):
            c = half(CHORUS, which, shift=2)
            p = section("climax %d, %s half" % (round_ + 1, HALVES[which]), c)
            crash(p, 0, 48)
            pad(p, c, 34)
            arp(p, c, 30, ("eighths", "sixteenths")[round_])
            bass(p, c, 48, "drive")
            groove(p, ("climax", "climax2")[round_], 1.08, last="fill2" if which else None)
            if round_ == 0:
                melody(p, LEAD, bars(line, 4 * which), I_LEAD, 52, shift=2, echo=(3, 26))
            else:
                melody(p, LEAD, bars(line, 4 * which), I_LEAD, 50, shift=2)
                twin(p, c, pitch_class("E"), 34)
            bell_answer(p, c, 30)
            pats.append(p)
    return pats


def solo_and_home():
    """A solo over the verse's chords in E minor, then down to D minor and back to the build."""
    pats = []
    for which in (0, 1):
        c = half(VERSE, which, shift=2)
        p = section("solo, %s half" % HALVES[which], c)
        if which == 0:
            crash(p, 0, 40)
        pad(p, c, 24)
        arp(p, c, 24, "gallop")
        bass(p, c, 42, "funk")
        groove(p, ("verse2", "climax")[which], last="fill" if which else None)
        melody(p, LEAD, bars(SOLO_LINE, 4 * which), I_SOLO, 54, echo=(3, 22))
        pats.append(p)
    c = progression(HOME)
    p = section("outro: down to D minor", c)
    crash(p, 0, 38)
    pad(p, c, 22)
    arp(p, c, 20)
    bass(p, c, 36, "offbeat")
    groove(p, "four", 0.85, last="fill")
    melody(p, LEAD, HOME_LINE, I_LEAD, 38, echo=(3, 16))
    p.put(KICK, 63, fx="B%02X" % LOOP_TO)
    pats.append(p)
    return pats


def main():
    pats = (intro() + build() + verse(1, VERSE_LINE, "pulse", "verse", 38) + chorus(1) + interlude() +
            verse(2, VERSE2_LINE, "gallop", "verse2", 39) + chorus(2) + breakdown() + rise() + climax() +
            solo_and_home())
    head = SONG.read_text().split(MARKER)[0]
    order = "order " + " ".join("%02d" % i for i in range(len(pats)))
    body = "\n\n".join(p.text(i) for i, p in enumerate(pats))
    SONG.write_text(head + MARKER + "\n" + order + "\n\n" + body + "\n")


if __name__ == "__main__":
    main()
