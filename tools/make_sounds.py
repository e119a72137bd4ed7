#!/usr/bin/env python3
"""Synthesises the game's sound effects and background music into assets/audio/.

    python3 tools/make_sounds.py [OUTPUT_FOLDER]

Standard library only, and deterministic: every sound draws its noise from its own fixed seed, so
running it again writes the same bytes and changing one sound leaves the others alone. Everything is
16-bit PCM at 44100 Hz, the mixer's own rate (no resampling when loaded): mono effects, stereo music.
Prints the length, peak and RMS level of each file it writes.

The feel is a friendly casual game: soft attacks (every one-shot fades in and out over a few
milliseconds, so nothing clicks), no DC offset, nothing harsh up high. The two loops (the bomb fuse
and the music) are rendered on a circular timeline: whatever rings past the end is folded back onto
the start, so the last sample runs straight into the first and the seam cannot be heard.
"""

import array
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi
SEED = 7321
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "assets", "audio"))

# One-shots peak here before the manifest's volumes balance them; the music sits lower still so that
# effects always stand out over it.
EFFECT_PEAK_DB = -3.0
LOOP_PEAK_DB = -4.0
MUSIC_PEAK_DB = -6.0


# ---------------------------------------------------------------------------------------------
# Building blocks. Signals are plain lists of floats in -1..1, one per sample.


def frames(seconds):
    return int(round(seconds * RATE))


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def rng_for(name):
    # Each sound gets its own stream so editing one sound never changes the noise of another.
    return random.Random(SEED * 1000 + sum(ord(c) * (i + 1) for i, c in enumerate(name)))


def mix_into(target, start, samples, gain=1.0, wrap=False):
    """Adds `samples` to `target` from index `start`; past the end it is cut, or folded back onto
    the start when `wrap` (a loop's timeline)."""
    n = len(target)
    if wrap:
        for i, s in enumerate(samples):
            target[(start + i) % n] += s * gain
        return
    end = min(n, start + len(samples))
    for i in range(max(0, start), end):
        target[i] += samples[i - start] * gain


def partials_tone(freq, seconds, partials, attack=0.004, glide=None):
    """Additive tone: `partials` is (ratio, amplitude, decay per second) each; higher partials
    given faster decays sound plucked or struck. `glide(t)` scales the frequency over time."""
    n = frames(seconds)
    out = [0.0] * n
    att = max(1, frames(attack))
    for ratio, amp, decay in partials:
        phase = 0.0
        env = amp
        fall = math.exp(-decay / RATE)
        for i in range(n):
            f = freq * ratio * (glide(i / RATE) if glide else 1.0)
            phase += TAU * f / RATE
            out[i] += env * math.sin(phase)
            env *= fall
    for i in range(min(att, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / att)
    return out


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff, passes=1):
    """One-pole low-pass; `cutoff` in Hz, or a function of time for a sweep."""
    for _ in range(passes):
        y = 0.0
        out = [0.0] * len(x)
        fixed = not callable(cutoff)
        a = 1.0 - math.exp(-TAU * cutoff / RATE) if fixed else 0.0
        for i, s in enumerate(x):
            if not fixed:
                a = 1.0 - math.exp(-TAU * cutoff(i / RATE) / RATE)
            y += a * (s - y)
            out[i] = y
        x = out
    return x


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, centre, q=1.5):
    """State-variable band-pass; `centre` in Hz or a function of time."""
    low = band = 0.0
    damp = 1.0 / q
    out = [0.0] * len(x)
    fixed = not callable(centre)
    f = 2.0 * math.sin(math.pi * centre / RATE) if fixed else 0.0
    for i, s in enumerate(x):
        if not fixed:
            f = 2.0 * math.sin(math.pi * min(centre(i / RATE), RATE / 7.0) / RATE)
        low += f * band
        high = s - low - damp * band
        band += f * high
        out[i] = band
    return out


def envelope(n, attack, decay, hold=0.0):
    """Raised-cosine attack, an optional hold, then exponential decay (`decay` = time constant)."""
    att = max(1, frames(attack))
    held = frames(hold)
    out = [0.0] * n
    for i in range(n):
        if i < att:
            out[i] = 0.5 - 0.5 * math.cos(math.pi * i / att)
        elif i < att + held:
            out[i] = 1.0
        else:
            out[i] = math.exp(-(i - att - held) / (decay * RATE))
    return out


def times(a, b):
    return [p * q for p, q in zip(a, b)]


def remove_dc(x):
    mean = sum(x) / len(x)
    return [s - mean for s in x]


def fade(x, fade_in=0.003, fade_out=0.012):
    n = len(x)
    a = max(1, frames(fade_in))
    b = max(1, frames(fade_out))
    for i in range(min(a, n)):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return x


def peak_of(channels):
    return max(abs(s) for ch in channels for s in ch)


def scale_to_peak(channels, peak_db):
    gain = db_to_gain(peak_db) / max(peak_of(channels), 1e-9)
    return [[s * gain for s in ch] for ch in channels]


def finish_effect(x, fade_in=0.003, fade_out=0.015):
    """A one-shot ready to write: no DC, soft ends, at the common peak level."""
    return scale_to_peak([fade(remove_dc(x), fade_in, fade_out)], EFFECT_PEAK_DB)


def quiet_start(x):
    """Rotates a loop so it starts where it is quietest, so the very first play does not click."""
    n = len(x)
    window = frames(0.004)
    best, best_index = None, 0
    for i in range(0, n, 7):
        level = sum(abs(x[(i + k) % n]) for k in range(-window, window, 3))
        if best is None or level < best:
            best, best_index = level, i
    # Then the nearest small sample within that quiet stretch.
    span = range(best_index - window, best_index + window)
    start = min(span, key=lambda i: abs(x[i % n]) + abs(x[(i - 1) % n])) % n
    return x[start:] + x[:start]


def circular(process, x):
    """Runs a filter with memory over a loop so its state at the start is the state the end leaves:
    it is run over two copies back to back and the second is kept."""
    out = process(x + x)
    return out[len(x):]


# ---------------------------------------------------------------------------------------------
# Effects.


def bubble_collision():
    # A light glassy tap that drops a little in pitch, with a breath of a tick on top.
    rng = rng_for("bubble_collision")
    n = frames(0.14)
    body = partials_tone(1180.0, 0.14, [(1.0, 1.0, 55.0), (2.02, 0.22, 110.0), (3.1, 0.06, 160.0)],
                         attack=0.0015, glide=lambda t: 0.82 + 0.18 * math.exp(-t / 0.02))
    tick = times(bandpass(noise(rng, n), 3200.0, 2.0), envelope(n, 0.0008, 0.004))
    return finish_effect([b + 0.35 * k for b, k in zip(body, tick)], 0.0015, 0.02)


def bubble_stuck():
    # A soft low plop: a short upward bloop over a gentle thud, so a bubble settling sounds round.
    rng = rng_for("bubble_stuck")
    seconds = 0.26
    n = frames(seconds)
    bloop = partials_tone(230.0, seconds, [(1.0, 1.0, 22.0), (2.0, 0.18, 45.0)], attack=0.004,
                          glide=lambda t: 1.0 + 0.55 * (1.0 - math.exp(-t / 0.035)))
    thud = partials_tone(120.0, seconds, [(1.0, 0.6, 30.0)], attack=0.003)
    puff = times(lowpass(noise(rng, n), 900.0, 2), envelope(n, 0.002, 0.015))
    return finish_effect([a + b + 0.5 * c for a, b, c in zip(bloop, thud, puff)], 0.003, 0.04)


def bubble_pop():
    # A quick bright bloop rising an octave and a half, with a short snap of air: a cheerful pop.
    rng = rng_for("bubble_pop")
    seconds = 0.16
    n = frames(seconds)
    bloop = partials_tone(560.0, seconds, [(1.0, 1.0, 32.0), (2.0, 0.2, 60.0)], attack=0.0015,
                          glide=lambda t: 1.0 + 1.9 * (1.0 - math.exp(-t / 0.018)))
    snap = times(highpass(noise(rng, n), 2200.0), envelope(n, 0.0006, 0.007))
    snap = lowpass(snap, 7000.0, 2)
    return finish_effect([a + 0.45 * b for a, b in zip(bloop, snap)], 0.0015, 0.03)


def source_destroyed():
    # The reward moment: a rising major chime (C E G C), a sprinkle of high glints and a soft thump.
    rng = rng_for("source_destroyed")
    seconds = 1.2
    n = frames(seconds)
    out = [0.0] * n
    chime = [(1.0, 1.0, 3.2), (2.0, 0.22, 5.5), (2.76, 0.25, 9.0), (4.07, 0.08, 15.0)]
    for k, note in enumerate([84, 88, 91, 96]):
        mix_into(out, frames(0.045 * k), partials_tone(midi(note), seconds, chime, attack=0.003), 0.32)
    thump = partials_tone(150.0, 0.3, [(1.0, 1.0, 14.0)], attack=0.004, glide=lambda t: 0.6 + 0.4 * math.exp(-t / 0.05))
    mix_into(out, 0, thump, 0.45)
    glints = [96, 98, 100, 103, 105, 108]
    for _ in range(26):
        u = rng.random()
        start = frames(0.75 * u * u)
        tone = partials_tone(midi(rng.choice(glints)), 0.12, [(1.0, 1.0, 38.0)], attack=0.002)
        mix_into(out, start, tone, 0.16 * (1.0 - 0.7 * u))
    air = times(bandpass(noise(rng, n), 2600.0, 0.8), envelope(n, 0.004, 0.07))
    out = [s + 0.25 * a for s, a in zip(out, air)]
    return finish_effect(out, 0.003, 0.2)


def bomb_fuse():
    # A fizzing hiss with crackles; a loop, so filters and crackles run on a circular timeline.
    rng = rng_for("bomb_fuse")
    seconds = 1.5
    n = frames(seconds)
    hiss = circular(lambda x: lowpass(highpass(x, 1800.0), 5000.0, 3), noise(rng, n))
    # Flicker at whole cycles per loop, so it too meets itself at the seam.
    flicker = [0.72 + 0.18 * math.sin(TAU * 3 * i / n) + 0.1 * math.sin(TAU * 11 * i / n + 1.3) for i in range(n)]
    out = [h * f for h, f in zip(hiss, flicker)]
    crackles = [0.0] * n
    for _ in range(48):
        length = frames(rng.uniform(0.002, 0.006))
        burst = times(noise(rng, length), envelope(length, 0.0003, length / RATE / 3.0))
        mix_into(crackles, rng.randrange(n), burst, rng.uniform(0.6, 1.8), wrap=True)
    crackles = circular(lambda x: lowpass(highpass(x, 700.0), 5000.0), crackles)
    out = remove_dc([h + c for h, c in zip(out, crackles)])
    return scale_to_peak([quiet_start(out)], LOOP_PEAK_DB)


def bomb_collision():
    # A dull clonk: a few inharmonic partials of a small iron ball, high ones gone almost at once.
    rng = rng_for("bomb_collision")
    seconds = 0.45
    n = frames(seconds)
    metal = [(1.0, 1.0, 9.0), (2.32, 0.55, 14.0), (3.87, 0.3, 22.0), (5.21, 0.16, 30.0), (6.9, 0.07, 45.0)]
    body = partials_tone(205.0, seconds, metal, attack=0.002)
    thump = partials_tone(105.0, seconds, [(1.0, 0.8, 26.0)], attack=0.002)
    knock = times(lowpass(noise(rng, n), 1800.0, 2), envelope(n, 0.0008, 0.006))
    out = lowpass([a + b + 1.2 * c for a, b, c in zip(body, thump, knock)], 4000.0)
    return finish_effect(out, 0.002, 0.06)


def bomb_explosion():
    # A round boom falling in pitch, a burst of noise whose brightness falls away, a rumbling tail.
    rng = rng_for("bomb_explosion")
    seconds = 1.6
    n = frames(seconds)
    boom = partials_tone(105.0, seconds, [(1.0, 1.0, 2.6), (2.0, 0.25, 6.0)], attack=0.005,
                         glide=lambda t: 0.36 + 0.64 * math.exp(-t / 0.18))
    burst = lowpass(noise(rng, n), lambda t: 150.0 + 4500.0 * math.exp(-t / 0.22), 2)
    burst = times(burst, envelope(n, 0.003, 0.38))
    brown = lowpass(noise(rng, n), 60.0)
    rumble = times(lowpass(brown, 220.0), envelope(n, 0.03, 0.55))
    rumble_gain = 0.6 / max(1e-9, max(abs(s) for s in rumble))
    out = [a + 2.2 * b + rumble_gain * c for a, b, c in zip(boom, burst, rumble)]
    drive = 1.6
    out = [math.tanh(drive * s) / math.tanh(drive) for s in scale_to_peak([out], 0.0)[0]]
    return finish_effect(out, 0.004, 0.35)


def shot():
    # A soft whoosh (noise through a band sweeping upward) with a little rising thwip inside it.
    rng = rng_for("shot")
    seconds = 0.22
    n = frames(seconds)
    whoosh = bandpass(noise(rng, n), lambda t: 700.0 + 2800.0 * min(1.0, t / 0.09), 2.2)
    whoosh = times(whoosh, envelope(n, 0.018, 0.045, hold=0.008))
    thwip = partials_tone(360.0, seconds, [(1.0, 1.0, 26.0), (2.0, 0.15, 40.0)], attack=0.004,
                          glide=lambda t: 1.0 + 1.5 * (1.0 - math.exp(-t / 0.03)))
    return finish_effect([1.6 * w + 0.5 * t for w, t in zip(whoosh, thwip)], 0.004, 0.05)


def mallet(note, seconds, ring=4.5):
    # A soft marimba-like note: the fundamental rings, the bright overtones die fast.
    return partials_tone(midi(note), seconds, [(1.0, 1.0, ring), (3.93, 0.12, 28.0), (2.0, 0.12, 9.0),
                                               (0.5, 0.12, ring)], attack=0.003)


def phase_start():
    # Three rising notes, the last one left to ring: a new screen begins.
    seconds = 0.95
    out = [0.0] * frames(seconds)
    for k, note in enumerate([72, 76, 79]):
        last = k == 2
        mix_into(out, frames(0.11 * k), mallet(note, seconds, 3.0 if last else 7.0), 1.0 if last else 0.8)
    return finish_effect(out, 0.003, 0.15)


def brass(note, seconds, attack=0.03, release=0.5):
    # A mellow horn-like voice: a few harmonics of a saw, a gentle swell and a slow vibrato.
    n = frames(seconds)
    out = [0.0] * n
    f0 = midi(note)
    harmonics = [(h, 1.0 / h ** 1.5) for h in range(1, 7)]
    phase = 0.0
    att, rel = frames(attack), frames(release)
    for i in range(n):
        t = i / RATE
        vib = 1.0 + 0.004 * math.sin(TAU * 5.2 * t) * min(1.0, t / 0.4)
        phase += TAU * f0 * vib / RATE
        s = 0.0
        for h, a in harmonics:
            s += a * math.sin(h * phase)
        env = min(1.0, i / att) if i < att else 1.0
        if i > n - rel:
            env *= (n - i) / rel
        out[i] = s * env
    return out


def win():
    # A bright arpeggio up to a held, shining major chord with a sprinkle on top.
    rng = rng_for("win")
    seconds = 2.6
    out = [0.0] * frames(seconds)
    for k, note in enumerate([72, 76, 79, 84]):
        mix_into(out, frames(0.1 * k), mallet(note, 0.8, 6.0), 0.55)
    chord_at = frames(0.42)
    for note in [60, 64, 67, 72, 76]:
        mix_into(out, chord_at, brass(note, 2.1, attack=0.05, release=0.9), 0.1)
    mix_into(out, chord_at, mallet(84, 2.0, 2.0), 0.5)
    for k, note in enumerate([91, 96, 100, 103]):
        jitter = frames(rng.uniform(0.0, 0.02))
        glint = partials_tone(midi(note), 0.9, [(1.0, 1.0, 6.5), (2.0, 0.1, 14.0)], attack=0.003)
        mix_into(out, chord_at + frames(0.09 * k) + jitter, glint, 0.2)
    return finish_effect(out, 0.003, 0.3)


def lose():
    # A gentle descending line (G, E, C, then a soft sigh down to B) on a warm, rounded voice.
    seconds = 2.0
    out = [0.0] * frames(seconds)
    steps = [(0.0, 67, 0.45), (0.42, 64, 0.45), (0.84, 60, 0.42), (1.22, 59, 0.78)]
    for start, note, length in steps:
        last = note == 59
        glide = (lambda t: 1.0 - 0.012 * t) if last else None
        tone = partials_tone(midi(note), length, [(1.0, 1.0, 1.5), (2.0, 0.3, 3.0), (3.0, 0.1, 5.0)],
                             attack=0.025, glide=glide)
        fade(tone, 0.025, 0.4 if last else 0.08)
        mix_into(out, frames(start), tone, 0.75 if last else 0.7)
    return finish_effect(out, 0.004, 0.2)


# ---------------------------------------------------------------------------------------------
# Music: 16 bars at 96 beats a minute, 40 seconds, in C. The first half is pad, bass and a plucked
# arpeggio; the second half adds a slow bell melody, so the loop has a little story and does not
# wear on the ear. Every voice is mixed onto the circular timeline.

BPM = 96.0
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 16

# (bass root, pad voicing) for each chord of two bars: C, Am, F, G, Em, Am, Dm, G7sus4 (back to C).
CHORDS = [
    (48, [55, 59, 60, 64]),
    (45, [55, 57, 60, 64]),
    (41, [57, 60, 64, 65]),
    (43, [55, 59, 62, 64]),
    (40, [52, 55, 59, 62]),
    (45, [55, 57, 60, 64]),
    (50, [53, 57, 60, 62]),
    (43, [55, 60, 62, 65]),
]

# (bar, beat, note, beats) of the second half's melody.
MELODY = [
    (8, 0, 76, 2), (8, 2, 74, 1), (8, 3, 71, 1), (9, 0, 74, 3),
    (10, 0, 72, 2), (10, 2, 76, 1), (10, 3, 79, 1), (11, 0, 76, 3),
    (12, 0, 77, 2), (12, 2, 76, 1), (12, 3, 74, 1), (13, 0, 72, 2), (13, 2, 69, 2),
    (14, 0, 74, 2), (14, 2, 72, 2), (15, 0, 74, 2), (15, 2, 67, 2),
]

ARP_PATTERNS = [[0, 1, 2, 3, 1, 2, 3, 2], [0, 2, 3, 1, 2, 3, 1, None]]


def pan_gains(pan):
    # Equal-power: 0 is left, 1 right.
    return math.cos(pan * math.pi / 2), math.sin(pan * math.pi / 2)


def pad_table(size=4096):
    table = []
    for i in range(size):
        p = TAU * i / size
        table.append(math.sin(p) + 0.28 * math.sin(2 * p) + 0.1 * math.sin(3 * p) + 0.04 * math.sin(4 * p))
    return table


def pad_note(note, seconds, detune_cents, table, attack=1.2, release=1.6, lfo_phase=0.0):
    n = frames(seconds)
    size = len(table)
    inc = size * midi(note) * 2.0 ** (detune_cents / 1200.0) / RATE
    att, rel = frames(attack), frames(release)
    out = [0.0] * n
    phase = (lfo_phase * 997.0) % size
    for i in range(n):
        phase += inc
        if phase >= size:
            phase -= size
        if i < att:
            env = 0.5 - 0.5 * math.cos(math.pi * i / att)
        elif i > n - rel:
            env = 0.5 - 0.5 * math.cos(math.pi * (n - i) / rel)
        else:
            env = 1.0
        shimmer = 1.0 + 0.12 * math.sin(TAU * 0.23 * i / RATE + lfo_phase)
        out[i] = table[int(phase)] * env * shimmer
    return out


def pluck(rng, note, seconds, decay=2.2):
    """Karplus-Strong string with an all-pass for exact tuning; the excitation is softened noise."""
    # Averaging each sample with the one after it makes the loop half a sample shorter than the
    # line; the all-pass makes up the fraction.
    period = RATE / midi(note)
    delay = int(period + 0.4)
    frac = period + 0.5 - delay
    coeff = (1.0 - frac) / (1.0 + frac)
    burst = lowpass(remove_dc(noise(rng, delay)), 4500.0)
    gain = math.exp(-decay / midi(note))
    line = burst[:]
    n = frames(seconds)
    out = [0.0] * n
    idx = 0
    ap_x = ap_y = 0.0
    for i in range(n):
        current = line[idx]
        following = line[idx + 1] if idx + 1 < delay else line[0]
        out[i] = current
        averaged = gain * 0.5 * (current + following)
        ap_out = coeff * averaged + ap_x - coeff * ap_y
        ap_x, ap_y = averaged, ap_out
        line[idx] = ap_out
        idx = idx + 1 if idx + 1 < delay else 0
    return fade(out, 0.002, 0.08)


def bell(note, seconds):
    return partials_tone(midi(note), seconds, [(1.0, 1.0, 1.4), (2.0, 0.22, 3.5), (3.0, 0.06, 6.0), (4.01, 0.03, 9.0)],
                         attack=0.012)


def kick():
    return fade(partials_tone(88.0, 0.35, [(1.0, 1.0, 9.0)], attack=0.003,
                              glide=lambda t: 0.6 + 0.4 * math.exp(-t / 0.03)), 0.003, 0.05)


def ping_pong(left, right, delay, feedback, wet):
    """A stereo echo that bounces between the sides; circular, so echoes of the end land on the start."""
    n = len(left)
    d = frames(delay)
    out_l, out_r = left[:], right[:]
    echo_l, echo_r = [0.0] * n, [0.0] * n
    for _ in range(2):  # the second lap carries the echoes of the first round the seam
        for i in range(n):
            j = i - d
            fl = echo_r[j] * feedback + right[j] * 0.5 + left[j] * 0.5
            fr = echo_l[j] * feedback
            echo_l[i], echo_r[i] = fl, fr
    for i in range(n):
        out_l[i] += wet * echo_l[i]
        out_r[i] += wet * echo_r[i]
    return out_l, out_r


def music():
    rng = rng_for("music")
    n = frames(BARS * BAR)
    pad_l, pad_r = [0.0] * n, [0.0] * n
    bass = [0.0] * n
    keys_l, keys_r = [0.0] * n, [0.0] * n
    drums_l, drums_r = [0.0] * n, [0.0] * n
    table = pad_table()

    for c, (root, voicing) in enumerate(CHORDS):
        start = frames(c * 2 * BAR)
        # The pad swells in over the chord change and its release overlaps the next chord.
        for v, note in enumerate(voicing):
            for side, detune in ((0, -4.0), (1, 4.0)):
                tone = pad_note(note, 2 * BAR + 1.4, detune, table, lfo_phase=v * 1.7 + side)
                target = pad_l if side == 0 else pad_r
                mix_into(target, start - frames(0.5), tone, 0.045, wrap=True)
                mix_into(pad_r if side == 0 else pad_l, start - frames(0.5), tone, 0.015, wrap=True)
        for bar in range(2):
            for beat in (0, 2):
                at = start + frames(bar * BAR + beat * BEAT)
                tone = partials_tone(midi(root), 1.0, [(1.0, 1.0, 1.6), (2.0, 0.18, 3.0)], attack=0.012)
                mix_into(bass, at, fade(tone, 0.012, 0.12), 0.2 if beat == 0 else 0.15, wrap=True)
            # The arpeggio: chord tones an octave up, eighth notes, softly accented.
            pattern = ARP_PATTERNS[bar]
            for step, index in enumerate(pattern):
                if index is None:
                    continue
                at = start + frames(bar * BAR + step * BEAT / 2)
                accent = 1.0 if step % 4 == 0 else 0.72
                velocity = accent * rng.uniform(0.92, 1.04)
                tone = pluck(rng, voicing[index] + 12, 1.3)
                left, right = pan_gains(0.38 if step % 2 == 0 else 0.62)
                mix_into(keys_l, at, tone, 0.25 * velocity * left, wrap=True)
                mix_into(keys_r, at, tone, 0.25 * velocity * right, wrap=True)

    for bar, beat, note, beats in MELODY:
        at = frames(bar * BAR + beat * BEAT)
        tone = fade(bell(note, beats * BEAT + 0.9), 0.01, 0.5)
        left, right = pan_gains(0.55)
        mix_into(keys_l, at, tone, 0.22 * left, wrap=True)
        mix_into(keys_r, at, tone, 0.22 * right, wrap=True)

    # Light percussion: a soft kick on each bar's downbeat and a hushed shaker on the off-beats.
    k = kick()
    for bar in range(BARS):
        at = frames(bar * BAR)
        mix_into(drums_l, at, k, 0.2, wrap=True)
        mix_into(drums_r, at, k, 0.2, wrap=True)
        for eighth in range(1, 8, 2):
            length = frames(0.09)
            shake = times(lowpass(bandpass(noise(rng, length), 4200.0, 1.2), 6000.0), envelope(length, 0.004, 0.018))
            shake = fade(shake, 0.003, 0.02)
            at = frames(bar * BAR + eighth * BEAT / 2)
            level = 0.07 if eighth in (3, 7) else 0.05
            left, right = pan_gains(0.65)
            mix_into(drums_l, at, shake, level * left, wrap=True)
            mix_into(drums_r, at, shake, level * right, wrap=True)

    keys_l, keys_r = ping_pong(keys_l, keys_r, BEAT * 0.75, 0.32, 0.3)
    # Soften the top of the whole mix a touch, on the circular timeline.
    left = circular(lambda x: lowpass(x, 9000.0), [p + b + k + d for p, b, k, d in zip(pad_l, bass, keys_l, drums_l)])
    right = circular(lambda x: lowpass(x, 9000.0), [p + b + k + d for p, b, k, d in zip(pad_r, bass, keys_r, drums_r)])
    left, right = remove_dc(left), remove_dc(right)
    return scale_to_peak([left, right], MUSIC_PEAK_DB)


# ---------------------------------------------------------------------------------------------

SOUNDS = [
    ("bubble_collision", bubble_collision),
    ("bubble_stuck", bubble_stuck),
    ("bubble_pop", bubble_pop),
    ("source_destroyed", source_destroyed),
    ("bomb_fuse", bomb_fuse),
    ("bomb_collision", bomb_collision),
    ("bomb_explosion", bomb_explosion),
    ("shot", shot),
    ("phase_start", phase_start),
    ("win", win),
    ("lose", lose),
    ("music", music),
]


def to_int16(channels):
    interleaved = array.array("h", bytes(2 * len(channels) * len(channels[0])))
    for c, ch in enumerate(channels):
        interleaved[c :: len(channels)] = array.array("h", (max(-32767, min(32767, round(s * 32767.0))) for s in ch))
    if sys.byteorder == "big":
        interleaved.byteswap()  # WAV is little-endian
    return interleaved.tobytes()


def levels(pcm, channel_count):
    values = struct.unpack("<%dh" % (len(pcm) // 2), pcm)
    peak = max(abs(v) for v in values) / 32768.0
    rms = math.sqrt(sum(v * v for v in values) / len(values)) / 32768.0
    to_db = lambda v: 20.0 * math.log10(max(v, 1e-9))
    return len(values) / channel_count / RATE, to_db(peak), to_db(rms)


def write_wav(path, channels):
    pcm = to_int16(channels)
    with wave.open(path, "wb") as out:
        out.setnchannels(len(channels))
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm)
    return levels(pcm, len(channels))


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else DEFAULT_OUT
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    print("%-22s %8s %10s %10s %4s" % ("file", "length", "peak dBFS", "RMS dBFS", "ch"))
    for name, make in SOUNDS:
        channels = make()
        path = os.path.join(out_dir, name + ".wav")
        length, peak, rms = write_wav(path, channels)
        total += os.path.getsize(path)
        print("%-22s %7.3fs %10.2f %10.2f %4d" % (name + ".wav", length, peak, rms, len(channels)))
    print("total %.2f MB in %s" % (total / 1e6, out_dir))


if __name__ == "__main__":
    main(sys.argv)
