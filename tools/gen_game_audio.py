#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music loop into content/audio/game/.

Every sound id of the game gets a short clip of its own character (chimes for rewards,
blips for panels, gurgles and engine hum for the loops that run while oil is drawn), as
22050 Hz mono 16-bit WAV. The script also writes content/assets/audio/GameAudioClips.json,
the clip assets with their lengths, so the engine knows when a sound ends. The outputs are
committed; run the script again only after changing a sound. Standard library only, and
the same bytes on every run (the noise comes from a seeded generator).
"""
import json
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
AUDIO_DIR = os.path.join(ROOT, "audio", "game")
ASSET_FILE = os.path.join(ROOT, "assets", "audio", "GameAudioClips.json")
TAU = 2 * math.pi


def note(name):
    """Frequency of a note such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix_into(out, samples, at=0.0, gain=1.0):
    """Adds samples into out starting at `at` seconds, growing out as needed."""
    start = int(RATE * at)
    end = start + len(samples)
    if end > len(out):
        out.extend([0.0] * (end - len(out)))
    for i, s in enumerate(samples):
        out[start + i] += s * gain
    return out


def tone(freq, seconds, decay=6.0, attack=0.005, harmonics=((1, 1.0),), vibrato=0.0, glide=0.0):
    """A plucked or struck tone: a fast attack, an exponential decay, a few harmonics."""
    n = int(RATE * seconds)
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + glide * t) * (1 + vibrato * math.sin(TAU * 5.5 * t))
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += TAU * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env)
    return out


BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.15))
PLUCK = ((1, 1.0), (2, 0.4), (3, 0.2), (4, 0.1))
SOFT = ((1, 1.0), (2, 0.15))


def noise(seconds, rng, decay=0.0, lowpass=0.5):
    """White noise through a one-pole low-pass (lowpass near 0: darker)."""
    out = []
    y = 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * math.exp(-decay * t))
    return out


def fade(samples, fade_in=0.005, fade_out=0.02):
    n = len(samples)
    a, b = int(RATE * fade_in), int(RATE * fade_out)
    for i in range(min(a, n)):
        samples[i] *= i / a
    for i in range(min(b, n)):
        samples[n - 1 - i] *= i / b
    return samples


def seamless(samples, overlap=0.08):
    """Makes a loop: the tail is cross-faded into the head, so the seam is not heard."""
    m = int(RATE * overlap)
    body, tail = samples[:-m], samples[-m:]
    for i in range(m):
        w = i / m
        body[i] = body[i] * w + tail[i] * (1 - w)
    return body


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def arpeggio(notes, step, length, decay=5.0, harmonics=BELL, gain=0.5):
    out = []
    for k, name in enumerate(notes):
        mix_into(out, tone(note(name), length, decay=decay, harmonics=harmonics), at=k * step, gain=gain)
    return out


def chest_opening(rng):
    # A wooden creak, then the lid's sparkle rising through the chord.
    creak = []
    for i in range(int(RATE * 0.25)):
        t = i / RATE
        f = 140 + 60 * math.sin(TAU * 3 * t)
        creak.append(0.35 * math.sin(TAU * f * t) * (1 if (i // 40) % 3 else 0.4) * math.exp(-4 * t))
    out = mix_into([], creak)
    return mix_into(out, arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.07, 0.5, decay=7), at=0.2)


def mission_complete(rng):
    out = arpeggio(["G4", "C5", "E5"], 0.11, 0.4, decay=6, harmonics=PLUCK, gain=0.45)
    for name in ("C5", "E5", "G5", "C6"):
        mix_into(out, tone(note(name), 0.7, decay=3.5, harmonics=SOFT, vibrato=0.004), at=0.33, gain=0.3)
    return out


def purchase(rng):
    # The till's two bright rings over a short rattle of the drawer.
    out = mix_into([], noise(0.08, rng, decay=40, lowpass=0.8), gain=0.3)
    mix_into(out, tone(note("E6"), 0.45, decay=8, harmonics=BELL), at=0.04, gain=0.5)
    return mix_into(out, tone(note("B6"), 0.45, decay=7, harmonics=BELL), at=0.13, gain=0.45)


def gurgle(rng, seconds, base, rate, darkness):
    """A liquid drawn through a pipe: dark noise whose level and tone bubble periodically."""
    out = []
    y = 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        bubble = 0.5 + 0.5 * math.sin(TAU * rate * t) * math.sin(TAU * (rate * 0.37) * t + 1.0)
        y += darkness * (rng.uniform(-1, 1) - y)
        hum = math.sin(TAU * base * t + 0.6 * math.sin(TAU * rate * t))
        out.append(0.55 * y * (0.4 + 0.6 * bubble) + 0.25 * hum * (0.6 + 0.4 * bubble))
    return seamless(out)


def sucking_oil(rng):
    return gurgle(rng, 1.08, base=70, rate=4.0, darkness=0.06)


def drill_sucking_oil(rng):
    return gurgle(rng, 1.08, base=110, rate=7.0, darkness=0.12)


def drilling(rng):
    # A motor's buzz with a grinding rumble under it.
    out = []
    y = 0.0
    for i in range(int(RATE * 1.08)):
        t = i / RATE
        wobble = 1 + 0.03 * math.sin(TAU * 6 * t)
        buzz = sum(math.sin(TAU * 95 * k * wobble * t) / k for k in range(1, 7))
        y += 0.05 * (rng.uniform(-1, 1) - y)
        out.append(0.22 * buzz + 0.9 * y)
    return seamless(out)


def trail_vfx(rng):
    # A rising whoosh with a shimmer on top.
    out = []
    y = 0.0
    n = int(RATE * 0.5)
    for i in range(n):
        t = i / RATE
        cut = 0.05 + 0.5 * (i / n)
        y += cut * (rng.uniform(-1, 1) - y)
        env = math.sin(math.pi * i / n)
        out.append(0.5 * y * env)
    return mix_into(out, tone(note("A6"), 0.35, decay=9, harmonics=BELL, vibrato=0.01), at=0.15, gain=0.2)


def blip(start, end, seconds=0.16):
    out = []
    phase = 0.0
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        f = start + (end - start) * (i / n)
        phase += TAU * f / RATE
        out.append(0.5 * (math.sin(phase) + 0.2 * math.sin(2 * phase)) * math.exp(-10 * t))
    return out


def open_panel(rng):
    return mix_into(blip(note("E5"), note("A5")), tone(note("E6"), 0.12, decay=20), at=0.06, gain=0.2)


def close_panel(rng):
    return mix_into(blip(note("A5"), note("D5")), tone(note("D5"), 0.12, decay=20), at=0.06, gain=0.2)


def button(rng):
    out = tone(1800, 0.05, decay=70, attack=0.001, harmonics=((1, 1.0), (1.5, 0.3)))
    return mix_into(out, noise(0.01, rng, decay=300, lowpass=0.9), gain=0.2)


def minigame_completed(rng):
    out = arpeggio(["C5", "G4", "C5", "E5", "G5"], 0.09, 0.35, decay=7, harmonics=PLUCK, gain=0.4)
    return mix_into(out, arpeggio(["C6"], 0.0, 0.6, decay=4, harmonics=BELL, gain=0.35), at=0.45)


def small_success(rng):
    return tone(note("A5"), 0.3, decay=11, harmonics=BELL)


def upgrade(rng):
    out = []
    phase = 0.0
    n = int(RATE * 0.4)
    for i in range(n):
        t = i / RATE
        f = 300 * 2 ** (2 * i / n)
        phase += TAU * f / RATE
        out.append(0.3 * math.sin(phase) * (0.3 + 0.7 * i / n))
    fade(out, 0.005, 0.03)
    return mix_into(out, arpeggio(["C6", "G6"], 0.08, 0.4, decay=8), at=0.36)


def store_bells(rng):
    return arpeggio(["G5", "E5", "C6"], 0.2, 0.6, decay=4.5, harmonics=BELL, gain=0.45)


def fish_splash(rng):
    out = noise(0.35, rng, decay=11, lowpass=0.35)
    out = [0.8 * s for s in out]
    for k, name in enumerate(("C5", "G5", "E5")):
        mix_into(out, tone(note(name), 0.09, decay=35, glide=2.5), at=0.12 + 0.08 * k, gain=0.25)
    return out


def card(rng):
    out = noise(0.06, rng, decay=45, lowpass=0.7)
    return mix_into(out, tone(note("D6"), 0.18, decay=18, harmonics=PLUCK), at=0.04, gain=0.35)


def upgrade_platform(rng):
    # A metal clank, then the new level's chord.
    clank = tone(210, 0.25, decay=18, attack=0.001, harmonics=((1, 1.0), (2.3, 0.6), (3.9, 0.4), (6.1, 0.2)))
    out = mix_into(clank, noise(0.05, rng, decay=60, lowpass=0.9), gain=0.4)
    for name in ("F4", "A4", "C5", "F5"):
        mix_into(out, tone(note(name), 0.6, decay=4, harmonics=SOFT), at=0.15, gain=0.22)
    return out


def open_aquarium(rng):
    out = []
    for k in range(6):
        f = note("C5") * 2 ** (k / 6)
        mix_into(out, tone(f, 0.12, decay=25, glide=1.8), at=0.07 * k, gain=0.35)
    return mix_into(out, tone(note("G6"), 0.3, decay=9, harmonics=BELL), at=0.42, gain=0.25)


def small_success_plastic(rng):
    # Rounder and lower than the fish's ding, so the two games sound apart.
    return tone(note("E5"), 0.25, decay=13, harmonics=((1, 1.0), (3, 0.3), (5, 0.12)))


def plastic_minigame(rng):
    return arpeggio(["D5", "F#5", "A5", "D6"], 0.12, 0.4, decay=6, harmonics=PLUCK, gain=0.4)


def plastic_collect(rng):
    return tone(note("G4"), 0.15, decay=22, glide=3.0, harmonics=SOFT)


def drill_alert(rng):
    # Two square beeps, then a rest: it loops while the bar is in the red.
    out = []
    for k in range(2):
        beep = []
        for i in range(int(RATE * 0.12)):
            t = i / RATE
            beep.append(0.25 * (1 if math.sin(TAU * 880 * t) >= 0 else -1))
        mix_into(out, fade(beep, 0.003, 0.01), at=0.2 * k)
    return out + silence(0.25)


def pay_money(rng):
    out = []
    for k in range(5):
        f = rng.uniform(2600, 3600)
        coin = tone(f, 0.12, decay=30, attack=0.001, harmonics=((1, 1.0), (1.42, 0.5), (2.1, 0.3)))
        mix_into(out, coin, at=0.07 * k + rng.uniform(0, 0.02), gain=0.3)
    return out


def music(rng):
    # Four bars at 120 beats a minute over C, A minor, F and G: a soft pad, a plucked bass
    # and a bell melody. Everything decays inside the bar it starts in, so the loop is seamless.
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
            ("G2", ["G3", "B3", "D4"])]
    melody = ["E5", "G5", "C6", "G5", "E5", "A5", "C6", "A5", "F5", "A5", "C6", "A5", "D5", "G5", "B5", "G5"]
    total = int(RATE * beat * 16)
    out = [0.0] * total
    for b, (bass, chord) in enumerate(bars):
        at = b * 4 * beat
        for name in chord:
            pad = tone(note(name), 4 * beat, decay=0.8, attack=0.15, harmonics=SOFT, vibrato=0.003)
            mix_into(out, fade(pad, 0.15, 0.3), at=at, gain=0.12)
        for k in range(4):
            mix_into(out, tone(note(bass), beat, decay=5, harmonics=PLUCK), at=at + k * beat, gain=0.25)
    for k, name in enumerate(melody):
        mix_into(out, tone(note(name), 1.5 * beat, decay=5, harmonics=BELL), at=k * beat, gain=0.16)
    # Notes that rang past the end belong to the start of the next pass.
    for i in range(total, len(out)):
        out[i - total] += out[i]
    return out[:total]


# The sound ids in value order, with the function that makes each clip.
CLIPS = [
    ("ZUT_Chest_Opening", chest_opening),
    ("ZUT_Mission_complete", mission_complete),
    ("ZUT_Purchase", purchase),
    ("ZUT_Sucking_oil", sucking_oil),
    ("ZUT_Trail_VFX", trail_vfx),
    ("ZUT_Open_panel", open_panel),
    ("ZUT_Close_panel", close_panel),
    ("ZUT_Button_Interaction", button),
    ("ZUT_Minigame_completed", minigame_completed),
    ("ZUT_Small_success", small_success),
    ("ZUT_Upgrade", upgrade),
    ("ZUT_Store_bells", store_bells),
    ("ZUT_Fish_splash", fish_splash),
    ("Card", card),
    ("UpgradePlatform", upgrade_platform),
    ("OpenAquarium", open_aquarium),
    ("ZUT_Small_success_Plastic", small_success_plastic),
    ("ZUT_Plastic_Minigame", plastic_minigame),
    ("ZUT_Plastic_Collect", plastic_collect),
    ("ZUT_DrillMiniGame_Drilling", drilling),
    ("ZUT_DrillMiniGame_Alert", drill_alert),
    ("ZUT_DrillMiniGame_Sucking_oil", drill_sucking_oil),
    ("ZUT_PayMoney", pay_money),
    ("GameMusic", music),
]

LOOPS = {"ZUT_Sucking_oil", "ZUT_DrillMiniGame_Drilling", "ZUT_DrillMiniGame_Sucking_oil", "ZUT_DrillMiniGame_Alert",
         "GameMusic"}


def write(name, samples):
    path = os.path.join(AUDIO_DIR, name + ".wav")
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return len(samples) / RATE


def main():
    os.makedirs(AUDIO_DIR, exist_ok=True)
    os.makedirs(os.path.dirname(ASSET_FILE), exist_ok=True)
    assets = []
    for index, (name, make) in enumerate(CLIPS):
        samples = make(random.Random(1000 + index))
        if name in LOOPS:
            samples = normalise(samples, 0.6 if name == "GameMusic" else 0.7)
        else:
            samples = normalise(fade(samples, 0.002, 0.03), 0.8)
        seconds = write(name, samples)
        assets.append({"name": "game/" + name, "type": "engine.AudioClip", "fields": {"length": round(seconds, 4)}})
        print(f"game/{name}.wav: {seconds:.3f} s")
    with open(ASSET_FILE, "w") as f:
        f.write('{"assets": [\n')
        f.write(",\n".join("  " + json.dumps(a) for a in assets))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
