#!/usr/bin/env python3
"""Writes glimmox1.song, the issue's music, from the parts below.

The song file is what the build reads (s3mcompose turns it into
GLIMMOX1.S3M); this script is the composer's bench: chords, melodies and
drum grooves are written once here as short strings and laid into the
64-row patterns. Change a part, run `python3 content/music/compose.py`,
and commit both files.

Notation used below:
  chords   "Dm", "Bb", "A", "F/C" (over C), "Asus" - one a bar
  melody   one token an eighth note (two rows): "D5", "C#5", "Bb4";
           "-" holds, "^" cuts, "a:b" two sixteenths
  drums    one character a sixteenth (a row), see KIT
"""
import pathlib

SONG = pathlib.Path(__file__).with_name("glimmox1.song")
# everything in the song file from this line on is written here; the rest is kept
MARKER = "# --- order list and patterns: written by compose.py"
ROWS = 64
BAR = 16
CHANNELS = 8
LEVEL = 0.92  # every volume below is scaled by this, to leave the loudest bars headroom
KICK, SNARE, BASS, ARP, PAD, LEAD, ECHO, BELLS = range(CHANNELS)

# instruments, numbered as in the song file
I_KICK, I_SNARE, I_HAT, I_OHAT, I_CRASH, I_TOM, I_BASS, I_ARP, I_PAD, I_LEAD, I_SOLO, I_KEYS, I_BELL = range(1, 14)

NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
CHORD_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
PITCH = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch_class(name):
    pc = PITCH[name[0]]
    for accidental in name[1:]:
        pc += 1 if accidental == "#" else -1
    return pc % 12


def note_number(text):
    """"C#5" -> semitones from C-0."""
    return int(text[-1]) * 12 + pitch_class(text[:-1])


def note_text(n):
    return NAMES[n % 12] + str(n // 12)


QUALITY = {"": (4, 7), "m": (3, 7), "sus": (5, 7)}


class Chord:
    """A triad: the bass note's pitch class and the voicing's offsets."""

    def __init__(self, symbol, shift=0):
        head, _, over = symbol.partition("/")
        root_name = head[0] + ("b" if head[1:2] == "b" else "#" if head[1:2] == "#" else "")
        quality = head[len(root_name):]
        root = (pitch_class(root_name) + shift) % 12
        third, fifth = QUALITY[quality]
        tones = [root, (root + third) % 12, (root + fifth) % 12]
        self.symbol = CHORD_NAMES[root] + quality + ("/" + CHORD_NAMES[(pitch_class(over) + shift) % 12] if over else "")
        self.root = root
        self.tones = tones
        self.bass = (pitch_class(over) + shift) % 12 if over else root
        # the voicing starts on the bass note: offsets of the other two above it
        start = tones.index(self.bass) if self.bass in tones else 0
        lowest = tones[start]
        self.offsets = sorted((t - lowest) % 12 for t in tones if t != lowest)
        self.lowest = lowest

    def place(self, low):
        """The voicing's lowest note at or above `low`."""
        return low + (self.lowest - low) % 12

    def arpeggio(self):
        return "J%X%X" % (self.offsets[0], self.offsets[1])

    def tone_above(self, low, step):
        """Chord tone number `step` (0 = lowest) counting up from `low`."""
        notes = sorted(low + (t - low) % 12 for t in self.tones)
        octave, index = divmod(step, 3)
        return notes[index] + 12 * octave


class Pattern:
    def __init__(self, label):
        self.label = label
        self.cells = [[None] * CHANNELS for _ in range(ROWS)]
        self.comments = {}

    def put(self, channel, row, note=None, ins=None, vol=None, fx=None):
        if not 0 <= row < ROWS:
            return
        cell = self.cells[row][channel] or [None, None, None, None]
        if note is not None:
            cell[0], cell[1] = note, ins
        if vol is not None:
            cell[2] = max(0, min(64, int(round(vol * LEVEL))))
        if fx is not None:
            cell[3] = fx
        self.cells[row][channel] = cell

    def text(self, number):
        lines = ["pattern %02d %s" % (number, self.label)]
        for row in range(ROWS):
            if row in self.comments:
                lines.append("# " + self.comments[row])
            parts = []
            for cell in self.cells[row]:
                note, ins, vol, fx = cell or (None, None, None, None)
                note_part = "..." if note is None else "^^^" if note == "cut" else note_text(note)
                ins_part = ".." if ins is None else "%02d" % ins
                vol_part = ".." if vol is None else "%02d" % vol
                parts.append("%s %s %s %s" % (note_part, ins_part, vol_part, fx or "..."))
            lines.append("%02d | %s |" % (row, " | ".join(parts)))
        return "\n".join(lines)


def progression(symbols, shift=0):
    return [Chord(s, shift) for s in symbols.split()]


def label_bars(p, chords):
    for bar, chord in enumerate(chords):
        p.comments[bar * BAR] = "bar %d: %s" % (bar + 1, chord.symbol)


# --- the parts -------------------------------------------------------------

def pad(p, chords, vol, low=41, swell=0):
    """Held chords, shimmering by arpeggio; `swell` adds volume over each bar."""
    for bar, chord in enumerate(chords):
        start = bar * BAR
        p.put(PAD, start, chord.place(low), I_PAD, vol)
        for row in range(start, start + BAR):
            p.put(PAD, row, fx=chord.arpeggio())
            if swell and row % 4 == 0 and row > start:
                p.put(PAD, row, vol=vol + swell * (row - start) / BAR)


ARP_RHYTHMS = {
    "pulse": [(0, 1.0), (3, 0.7), (6, 0.85), (8, 0.95), (11, 0.7), (14, 0.85)],
    "eighths": [(0, 1.0), (2, 0.6), (4, 0.85), (6, 0.6), (8, 0.95), (10, 0.6), (12, 0.85), (14, 0.6)],
    "gallop": [(0, 1.0), (2, 0.6), (3, 0.7), (6, 0.8), (8, 0.95), (10, 0.6), (11, 0.7), (14, 0.8)],
    "sixteenths": [(r, 1.0 if r % 4 == 0 else 0.65) for r in range(16)],
}


def arp(p, chords, vol, rhythm="pulse", low=65, rise=0):
    """Arpeggio chords on a pulse, struck in a rhythm; `rise` grows the volume over the pattern."""
    for bar, chord in enumerate(chords):
        start = bar * BAR
        for row in range(start, start + BAR):
            p.put(ARP, row, fx=chord.arpeggio())
        for offset, accent in ARP_RHYTHMS[rhythm]:
            row = start + offset
            p.put(ARP, row, chord.place(low), I_ARP, (vol + rise * row / ROWS) * accent)


def keys(p, chords, vol, low=50):
    """Broken chords on the FM keys: low, up through the chord, and back."""
    shape = [(0, 0, 1.0), (3, 1, 0.75), (6, 2, 0.8), (8, 3, 0.9), (11, 2, 0.7), (14, 1, 0.75)]
    for bar, chord in enumerate(chords):
        for offset, step, accent in shape:
            p.put(ARP, bar * BAR + offset, chord.tone_above(low, step), I_KEYS, vol * accent)


BASS_RHYTHMS = {
    # (row, octave up, fifth, accent)
    "drive": [(0, 0, 0, 1.0), (2, 0, 0, 0.7), (4, 1, 0, 0.8), (6, 0, 0, 0.7), (8, 0, 0, 0.95), (10, 0, 0, 0.7),
              (12, 1, 0, 0.8), (14, 0, 1, 0.75)],
    "offbeat": [(0, 0, 0, 1.0), (2, 0, 0, 0.8), (6, 0, 0, 0.8), (10, 0, 0, 0.8), (14, 1, 0, 0.7)],
    "funk": [(0, 0, 0, 1.0), (3, 0, 0, 0.75), (6, 1, 0, 0.8), (8, 0, 0, 0.9), (10, 0, 0, 0.6), (11, 0, 1, 0.8),
             (14, 1, 0, 0.85)],
    "long": [(0, 0, 0, 1.0), (10, 0, 0, 0.6)],
}


def bass(p, chords, vol, rhythm="drive", low=26):
    for bar, chord in enumerate(chords):
        root = low + (chord.bass - low) % 12
        fifth = root + (chord.tones[2] - chord.bass) % 12
        for offset, octave, use_fifth, accent in BASS_RHYTHMS[rhythm]:
            note = (fifth if use_fifth else root) + 12 * octave
            p.put(BASS, bar * BAR + offset, note, I_BASS, vol * accent)


def melody(p, channel, line, ins, vol, start=0, shift=0, vibrato=True, echo=None):
    """Lays a melody line of eighths from row `start`; held notes get a vibrato.
    `echo` = (rows later, volume) repeats it on the echo channel."""
    row = start
    last = None
    for token in line.replace("|", " ").split():
        halves = token.split(":")
        for k, part in enumerate(halves):
            at = row + k * (2 // len(halves))
            if part == "-":
                if vibrato and last is not None and at - last >= 3:
                    p.put(channel, at, fx="U63")
                    p.put(channel, at + 1, fx="U63")
            elif part == "^":
                p.put(channel, at, "cut")
                last = None
            else:
                p.put(channel, at, note_number(part) + shift, ins, vol)
                last = at
        row += 2
    if echo:
        delay, echo_vol = echo
        copy = [(r, p.cells[r][channel]) for r in range(ROWS) if p.cells[r][channel]]
        for r, cell in copy:
            if cell[0] is not None and r + delay < ROWS:
                p.put(ECHO, r + delay, cell[0], cell[1], echo_vol)
            elif cell[3] and r + delay < ROWS:
                p.put(ECHO, r + delay, fx=cell[3])


def twin(p, chords, key, vol):
    """The lead doubled a third below on the echo channel: a tone of the bar's
    chord where one lies three or four semitones down, else one of the key's."""
    scale = {(key + step) % 12 for step in (0, 2, 3, 5, 7, 8, 10)}  # natural minor
    for row in range(ROWS):
        cell = p.cells[row][LEAD]
        if not cell:
            continue
        note, ins, _, fx = cell
        if note is None or note == "cut":
            p.put(ECHO, row, note, ins, fx=fx)
            continue
        tones = set(chords[row // BAR].tones)
        below = [n for n in (note - 3, note - 4) if n % 12 in tones]
        below += [n for n in (note - 3, note - 4) if n % 12 in scale]
        p.put(ECHO, row, (below or [note - 3])[0], ins, vol, fx)


KIT = {
    # channel 1: kick and toms          channel 2: snare and hats
    "k": (KICK, 48, I_KICK, 54), "q": (KICK, 48, I_KICK, 38),
    "t": (KICK, 55, I_TOM, 46), "m": (KICK, 52, I_TOM, 46), "l": (KICK, 48, I_TOM, 48), "w": (KICK, 45, I_TOM, 50),
    "s": (SNARE, 48, I_SNARE, 58), "g": (SNARE, 48, I_SNARE, 20), "r": (SNARE, 48, I_SNARE, 40),
    "h": (SNARE, 48, I_HAT, 30), "x": (SNARE, 48, I_HAT, 20), "o": (SNARE, 48, I_OHAT, 28),
}


def drums(p, bar, kick, snare, scale=1.0):
    """One bar: a string of sixteenths for channel 1 and one for channel 2."""
    for line in (kick, snare):
        for offset, key in enumerate(line.replace(" ", "")):
            if key in KIT:
                channel, note, ins, vol = KIT[key]
                p.put(channel, bar * BAR + offset, note, ins, vol * scale)


def rest(p, row, *channels):
    """Cuts the held notes of channels that fall silent (the lead's sample loops)."""
    for channel in channels:
        if not p.cells[row][channel]:
            p.put(channel, row, "cut")


def crash(p, row, vol=40):
    p.put(BELLS, row, 48, I_CRASH, vol)


GROOVES = {
    # name: (kick, snare and hats)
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


def groove(p, bars, name, scale=1.0, last=None):
    """The same groove in bars 0..bars-1, the last one replaced by `last`."""
    for bar in range(bars):
        kick, snare = GROOVES[last if last and bar == bars - 1 else name]
        drums(p, bar, kick, snare, scale)


def bell_answer(p, chords, vol, low=72):
    """Bells answering in the gaps: a third, a fifth and the octave, late in each bar."""
    for bar, chord in enumerate(chords):
        for offset, step in ((6, 1), (10, 2), (13, 3)):
            p.put(BELLS, bar * BAR + offset, chord.tone_above(low, step), I_BELL, vol)


# --- the tune ----------------------------------------------------------------

VERSE = "Dm F/C Gm/Bb A Dm Bb Eb A"
CHORUS = "Bb C Dm F/A Gm Eb Bb/F A"
DEEP = "Gm Dm/F Eb Bb/D Cm Gm/Bb Eb A"
RISE = "Bb C Dm F/A Gm Eb Bb B"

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
BELL_LINE = ("D6 - - - C6 - A5 - | Bb5 - - - F5 - D5 - | G5 - Bb5 - Eb6 - D6 - | C#6 - - - - - - - ")
SOLO_LINE = ("E5:F#5 G5:B5 E6 - D6:B5 A5:G5 | F#5 - D5 - A5 - D6:C6 B5 | C6 - A5:G5 E5 - A5:B5 C6:E6 |"
             "D#6 - B5 - F#5 - A5 - | E6 - - D6 B5 - G5:A5 B5 | C6 - - B5 G5 - E5 - | F6 - - E6 C6 - A5 - |"
             "B5 - - - D#6 - F#6 - ")


def bars(line, first, count=4):
    """Bars first..first+count-1 (counting from 0) of a line written with '|' between bars."""
    return " ".join(line.split("|")[first:first + count])


def half(symbols, which, shift=0):
    chords = progression(symbols, shift)
    return chords[4 * which:4 * which + 4]


def build_patterns():
    pats = []

    def new(label, chords):
        p = Pattern(label)
        label_bars(p, chords)
        pats.append(p)
        return p

    # intro: the pad alone, then the arpeggio and hats
    c = half(VERSE, 0)
    p = new("intro: pad and bells", c)
    pad(p, c, 18, swell=8)
    for bar, chord in enumerate(c):
        p.put(BELLS, bar * BAR, chord.tone_above(72, 2), I_BELL, 24)
        p.put(BELLS, bar * BAR + 8, chord.tone_above(72, 1), I_BELL, 18)
    c = half(VERSE, 1)
    p = new("intro: the arpeggio wakes", c)
    pad(p, c, 24)
    arp(p, c, 12, rise=14)
    groove(p, 4, "hats", 0.8)
    melody(p, BELLS, BELL_LINE, I_BELL, 22, vibrato=False)

    # build: kick, bass, then the snare; a roll into the verse
    for which, name in ((0, "build: kick and bass"), (1, "build: the snare comes in")):
        c = half(VERSE, which)
        p = new(name, c)
        pad(p, c, 24)
        arp(p, c, 24)
        bass(p, c, 30 + 6 * which, "offbeat")
        if which == 0:
            rest(p, 0, LEAD, ECHO)  # after the loop, the outro's lead stops here
            groove(p, 4, "half", 0.85)
        else:
            groove(p, 4, "four", 0.9, last="roll")
            for row in range(48, 64, 2):
                p.put(SNARE, row, vol=22 + (row - 48) * 2)

    # verse 1
    for which in (0, 1):
        c = half(VERSE, which)
        p = new("verse 1, %s half" % ("first", "second")[which], c)
        if which == 0:
            crash(p, 0, 36)
        pad(p, c, 16)
        arp(p, c, 17)
        bass(p, c, 34, "drive")
        groove(p, 4, "verse", 0.88, last="fill" if which else None)
        melody(p, LEAD, bars(VERSE_LINE, 4 * which), I_LEAD, 38, echo=(3, 16))

    # chorus 1
    for which in (0, 1):
        c = half(CHORUS, which)
        p = new("chorus 1, %s half" % ("first", "second")[which], c)
        crash(p, 0, 40)
        pad(p, c, 26)
        arp(p, c, 24, "eighths")
        bass(p, c, 40, "drive")
        groove(p, 4, "chorus", last="fill2" if which else None)
        melody(p, LEAD, bars(HOOK, 4 * which), I_LEAD, 44, echo=(3, 20))

    # interlude: the bells sing, the arpeggio gallops, toms in the gaps
    for which in (0, 1):
        c = half(VERSE, 1)
        p = new("interlude, %s time" % ("first", "second")[which], c)
        rest(p, 0, LEAD, ECHO)
        pad(p, c, 22)
        arp(p, c, 30, "gallop" if which == 0 else "sixteenths")
        bass(p, c, 36, "funk")
        groove(p, 4, "verse2", last="fill" if which else None)
        melody(p, BELLS, BELL_LINE, I_BELL, 34, vibrato=False)
        if which == 1:
            melody(p, ECHO, BELL_LINE, I_SOLO, 22, shift=-12)

    # verse 2: the line goes higher, a broken beat
    for which in (0, 1):
        c = half(VERSE, which)
        p = new("verse 2, %s half" % ("first", "second")[which], c)
        if which == 0:
            crash(p, 0, 36)
        pad(p, c, 16)
        arp(p, c, 17, "gallop")
        bass(p, c, 35, "funk")
        groove(p, 4, "verse2", 0.9, last="fill" if which else None)
        melody(p, LEAD, bars(VERSE2_LINE, 4 * which), I_LEAD, 39, echo=(3, 17))
        if which == 1:
            bell_answer(p, c, 20)

    # chorus 2: bells answer the hook; the last bar drops out into the breakdown
    for which in (0, 1):
        c = half(CHORUS, which)
        p = new("chorus 2, %s half" % ("first", "second")[which], c)
        crash(p, 0, 40)
        pad(p, c, 26)
        arp(p, c, 24, "eighths")
        bass(p, c, 40, "drive")
        melody(p, LEAD, bars(HOOK2, 4 * which), I_LEAD, 44, echo=(3, 20))
        if which == 0:
            groove(p, 4, "chorus")
            bell_answer(p, c, 24)
        else:
            groove(p, 3, "chorus")
            drums(p, 3, "k...............", "s...............")
            bell_answer(p, c[:3], 24)
            crash(p, 48, 34)

    # breakdown: no drums, no bass; keys, pad, bells, then the lead alone
    c = half(DEEP, 0)
    p = new("breakdown: keys and pad", c)
    for channel in (BASS, LEAD, ECHO):
        p.put(channel, 0, "cut")  # the held notes of the chorus stop
    pad(p, c, 9)
    keys(p, c, 16)
    for bar, chord in enumerate(c):
        p.put(BELLS, bar * BAR + 4, chord.tone_above(76, 0), I_BELL, 12)
    c = half(DEEP, 1)
    p = new("breakdown: the lead alone", c)
    pad(p, c, 9)
    keys(p, c, 15)
    melody(p, LEAD, bars(DEEP_LINE, 4), I_LEAD, 20, echo=(6, 8))
    c = half(DEEP, 0)
    p = new("breakdown: a pulse under it", c)
    pad(p, c, 11)
    keys(p, c, 18)
    bass(p, c, 20, "long")
    melody(p, LEAD, bars(DEEP_LINE, 0), I_LEAD, 24, shift=12, echo=(6, 10))
    for bar in range(4):
        drums(p, bar, "................", "..x...x...x...x." if bar < 2 else "..x.x.x.x.x.x.xx", 0.6)

    # the climb back: the kick returns, the snare doubles and doubles again
    c = half(RISE, 0)
    p = new("rise: the kick returns", c)
    rest(p, 0, LEAD, ECHO)
    pad(p, c, 18, swell=6)
    arp(p, c, 14, "sixteenths", rise=14)
    bass(p, c, 32, "offbeat")
    for bar in range(4):
        drums(p, bar, "k...k...k...k...", "..h...h.r..hr.h." if bar < 2 else "r.h.r.h.r.h.r.hr", 0.75 + 0.05 * bar)
    c = half(RISE, 1)
    p = new("rise: the roll", c)
    pad(p, c, 24, swell=8)
    arp(p, c, 28, "sixteenths", rise=10)
    bass(p, c, 38, "drive")
    for bar in range(4):
        drums(p, bar, "k...k...k...k...", ("r.r.r.r.r.r.r.r.", "rrrrrrrrrrrrrrrr", "rrrrrrrrrrrrrrrr", "ssssssssssssssss")[bar])
    for row in range(16, 64):
        p.put(SNARE, row, vol=18 + (row - 16) * 0.66)
    for row in range(56, 64):
        p.put(SNARE, row, fx="Q12")
    p.put(LEAD, 48, note_number("B4"), I_LEAD, 30)
    for row in range(50, 64, 2):
        p.put(LEAD, row, fx="U63")

    # climax: the chorus a tone higher, in E minor, with everything
    for round_ in (0, 1):
        line = HOOK if round_ == 0 else HOOK2
        for which in (0, 1):
            c = half(CHORUS, which, shift=2)
            p = new("climax %d, %s half" % (round_ + 1, ("first", "second")[which]), c)
            crash(p, 0, 48)
            pad(p, c, 34)
            arp(p, c, 30, "eighths" if round_ == 0 else "sixteenths")
            bass(p, c, 48, "drive")
            groove(p, 4, ("climax", "climax2")[round_], 1.08, last="fill2" if which else None)
            if round_ == 0:
                melody(p, LEAD, bars(line, 4 * which), I_LEAD, 52, shift=2, echo=(3, 26))
            else:  # the second time round, twin leads
                melody(p, LEAD, bars(line, 4 * which), I_LEAD, 50, shift=2)
                twin(p, c, pitch_class("E"), 34)
            bell_answer(p, c, 30)

    # solo over the verse's chords in E minor, then home to D minor
    for which in (0, 1):
        c = half(VERSE, which, shift=2)
        p = new("solo, %s half" % ("first", "second")[which], c)
        pad(p, c, 24)
        arp(p, c, 24, "gallop")
        bass(p, c, 42, "funk")
        groove(p, 4, "verse2" if which == 0 else "climax", last="fill" if which else None)
        melody(p, LEAD, bars(SOLO_LINE, 4 * which), I_SOLO, 54, echo=(3, 22))
        if which == 0:
            crash(p, 0, 40)
    c = progression("Em C Bb A")
    p = new("outro: down to D minor", c)
    crash(p, 0, 38)
    pad(p, c, 22)
    arp(p, c, 20)
    bass(p, c, 36, "offbeat")
    groove(p, 4, "four", 0.85, last="fill")
    melody(p, LEAD, "E5 - - - G5 - B5 - | C6 - - - G5 - E5 - | D5 - - - F5 - Bb5 - | A5 - - - C#6 - - ^",
           I_LEAD, 38, echo=(3, 16))
    p.put(KICK, 63, fx="B02")
    return pats


def main():
    head = SONG.read_text().split(MARKER)[0]
    pats = build_patterns()
    order = "order " + " ".join("%02d" % i for i in range(len(pats)))
    text = head + MARKER + "\n" + order + "\n\n" + "\n\n".join(p.text(i) for i, p in enumerate(pats)) + "\n"
    SONG.write_text(text)


if __name__ == "__main__":
    main()
