"""The tracker's side of compose.py: notes and chords as text, a pattern of
64 rows by 8 channels, and the parts that lay chords, lines and drums into
it. The channels and the instrument numbers are those of glimmox1.song.
"""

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
        self.root = root
        self.tones = [root, (root + third) % 12, (root + fifth) % 12]
        self.bass = (pitch_class(over) + shift) % 12 if over else root
        self.symbol = CHORD_NAMES[root] + quality + ("/" + CHORD_NAMES[self.bass] if over else "")
        # the voicing starts on the bass note (or the root): the other two tones as offsets above it
        self.lowest = self.bass if self.bass in self.tones else root
        self.offsets = sorted((t - self.lowest) % 12 for t in self.tones if t != self.lowest)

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
    """64 rows of one cell a channel: [note, instrument, volume, effect], None where empty."""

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
    """The chord's bass note from D-2 up, with octaves and fifths in one of the rhythms."""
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


def bell_answer(p, chords, vol, low=67):
    """Bells answering in the gaps late in each bar: three tones of the chord, climbing."""
    for bar, chord in enumerate(chords):
        for offset, step in ((6, 1), (10, 2), (13, 3)):
            p.put(BELLS, bar * BAR + offset, chord.tone_above(low, step), I_BELL, vol)
