#!/usr/bin/env python3
"""Makes recordings of made-up films for the listening benchmark and tests.

Each film is a SubRip file of made-up dialogue. A recording of a film speaks the cues that fall in
its stretch with espeak-ng (several voices and speeds), places each utterance with sox at the film
time its cue gives (the film may run at another frame rate than the subtitle was timed for: the
utterances move and speed up or slow down by that ratio), and mixes in room noise and music made
with sox at a chosen speech-to-noise ratio. Speech does not start exactly at its cue's start, some
cues name sounds and are not spoken, and some speech has no cue (voices in the background).

With --voices real, the cues are spoken by real people instead: KTuberling's recordings of words
(Debian's ktuberling-data, GPL-2+; a speaker for each of its languages), strung into phrases with
short gaps and now and then a breath's pause, in a reverberant room heard through a phone's band, with
pink noise, music with a voice in it, and background voices 10 dB under the dialogue. Without the
package installed, its archive is fetched with apt-get download into OUT/voices.

    make-recordings.py OUT [--count N] [--seed S] [--seconds T] [--voices espeak|real]

writes OUT/film-a.srt, OUT/film-b.srt, OUT/rec-NN.wav and OUT/manifest.json, which lists for every
recording its subtitle, the subtitle time at its first sample (offset), the ratio (subtitle seconds
per film second), the noise, and whether it should lock (recordings of film B, matched against film
A, and a recording of music and noise alone must not).
"""
import argparse
import array
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 16000
NTSC = 24000 / 1001
# Subtitle seconds per film second for no correction and the six corrections (to / from).
RATIOS = {
    "none": 1.0,
    "23.976-25": 25 / NTSC, "25-23.976": NTSC / 25,
    "24-25": 25 / 24, "25-24": 24 / 25,
    "23.976-24": 24 / NTSC, "24-23.976": NTSC / 24,
}
VOICES = ["en-us", "en-gb", "en-gb-x-rp", "en-gb-scotland", "en-us+f3", "en-gb+f2", "en-029", "en-us+m4"]
WORDS = """the a you I to it that is and of what we in me this he for my on have your do no be
not know don't was with just can get all here so like are there right go they if she come want
out him now up about how one think why her see let well then back tell look time good going
when could yes take at who never sure man something why where need over would his okay please
very much really did thought said only little because make before still them way more been
down maybe nothing listen believe anything mean thing find father mother house night money
everything remember somebody around tonight tomorrow yesterday again always already hello
captain doctor police message station window minute morning kitchen garden river bridge train
letter secret problem answer question together another hundred seven forty afraid happy
""".split()
SOUNDS = ["[door slams]", "[phone rings]", "(thunder)", "[gunshot]", "\u266a soft music \u266a", "[laughter]"]


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def time_code(seconds):
    ms = int(round(seconds * 1000))
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def make_film(rng, seconds):
    """Cues of made-up dialogue over `seconds`: (start, end, text)."""
    cues = []
    t = rng.uniform(20, 60)
    while t < seconds - 10:
        if rng.random() < 0.05:
            text = rng.choice(SOUNDS)
            duration = rng.uniform(1.5, 3)
        else:
            lines = 1 if rng.random() < 0.6 else 2
            text = "\n".join(" ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 7))).capitalize() + rng.choice(".?!")
                             for _ in range(lines))
            duration = min(7.0, max(1.0, 0.6 + len(text) / 14.0 * rng.uniform(0.95, 1.3)))
        cues.append((t, t + duration, text))
        # Dialogue comes in scenes: short pauses between lines, now and then a long quiet stretch.
        t += duration + (rng.uniform(8, 45) if rng.random() < 0.08 else rng.expovariate(1 / 1.8) + 0.1)
    return cues


def write_srt(path, cues):
    with open(path, "w", encoding="utf-8") as out:
        for number, (start, end, text) in enumerate(cues, 1):
            out.write("%d\n%s --> %s\n%s\n\n" % (number, time_code(start), time_code(end), text))


def read_samples(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1
        return array.array("h", w.readframes(w.getnframes()))


def active_rms(samples):
    """RMS over the 100 ms windows that hold sound (within 40 dB of the loudest)."""
    window = RATE // 10
    powers = []
    for i in range(0, len(samples) - window, window):
        chunk = samples[i:i + window]
        powers.append(sum(x * x for x in chunk) / window)
    loudest = max(powers, default=0)
    active = [p for p in powers if p > loudest * 1e-4]
    return math.sqrt(sum(active) / len(active)) if active else 0.0


def make_music(path, seconds, rng):
    """A plucked arpeggio over a slow chord, in 0.25 s notes, `seconds` long."""
    work = tempfile.mkdtemp()
    notes = []
    roots = [220, 196, 174.6, 246.9]
    for i in range(int(seconds / 0.25)):
        root = roots[(i // 16) % len(roots)]
        frequency = root * [1, 1.26, 1.5, 2, 1.5, 1.26][i % 6] * rng.choice([1, 1, 2])
        note = os.path.join(work, "n%05d.wav" % i)
        run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", note, "synth", "0.25", "pluck", "%.1f" % frequency,
            "sine", "%.1f" % (root / 2), "remix", "1,2")
        notes.append(note)
    run("sox", *notes, path, "reverb", "40")
    shutil.rmtree(work)


def speak(text, voice, speed, path):
    run("espeak-ng", "-v", voice, "-s", str(speed), "-w", path, text.replace("\n", " "))


KTUBERLING = "/usr/share/ktuberling/sounds"
# Serbian is one speaker under four names.
SKIPPED_SPEAKERS = {"sr@ijekavian", "sr@ijekavianlatin", "sr@latin"}


def real_voices(out):
    """Each speaker's words as 16 kHz mono WAV files with their silences cut: {speaker: [(path, seconds)]}."""
    source = KTUBERLING
    if not os.path.isdir(source):
        unpacked = os.path.join(out, "voices", "package")
        source = unpacked + KTUBERLING
        if not os.path.isdir(source):
            os.makedirs(unpacked, exist_ok=True)
            subprocess.run(["apt-get", "download", "ktuberling-data"], cwd=unpacked, check=True)
            archive = [f for f in os.listdir(unpacked) if f.endswith(".deb")][0]
            run("dpkg-deb", "-x", os.path.join(unpacked, archive), unpacked)
    voices = {}
    for speaker in sorted(os.listdir(source)):
        folder = os.path.join(source, speaker)
        if speaker in SKIPPED_SPEAKERS or not os.path.isdir(folder):
            continue
        words = []
        for word in sorted(os.listdir(folder)):
            if not word.endswith((".ogg", ".wav")):
                continue
            path = os.path.join(out, "voices", speaker, os.path.splitext(word)[0] + ".wav")
            if not os.path.exists(path):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                run("sox", os.path.join(folder, word), "-r", str(RATE), "-c", "1", "-b", "16", path,
                    "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse")
            with wave.open(path) as w:
                length = w.getnframes() / RATE
            if 0.2 < length < 2.5:
                words.append((path, length))
        if len(words) >= 10:
            voices[speaker] = words
    return voices


def speaker_gains(voices):
    """The gain that brings each speaker to one level, as a film's dialogue is mixed: {speaker: factor}."""
    gains = {}
    for speaker, words in voices.items():
        levels = [active_rms(read_samples(path)) for path, _ in words[:12]]
        gains[speaker] = 3000.0 / max(sum(levels) / len(levels), 1.0)
    return gains


def silences(work):
    """Silent WAV files of the gaps people leave between words and phrases: {seconds: path}."""
    gaps = {}
    for ms in (20, 40, 60, 90, 130, 180, 250, 350, 450, 600):
        path = os.path.join(work, "gap%d.wav" % ms)
        run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "trim", "0", "%.3f" % (ms / 1000))
        gaps[ms / 1000] = path
    return gaps


def real_phrase(rng, words, gaps, seconds, path, gain=1.0):
    """One speaker's words strung into a phrase of about `seconds`: short gaps, now and then a breath.

    `gain` brings the speaker to the film's dialogue level; each phrase is a little louder or softer."""
    parts, length = [], 0.0
    while length < seconds or not parts:
        word, duration = rng.choice(words)
        if parts:
            gap = rng.choice([0.25, 0.35, 0.45, 0.6]) if rng.random() < 0.15 else rng.choice([0.02, 0.04, 0.06, 0.09, 0.13])
            parts.append(gaps[gap])
            length += gap
        parts.append(word)
        length += duration
    run("sox", *parts, path, "vol", "%.4f" % (gain * 10 ** (rng.uniform(-3, 3) / 20)))


def make_real_recording(out, name, film, rng, voices, offset, ratio, seconds, snr, music, speech=True):
    """Real voices speak the cues of `film` heard from subtitle time `offset` on, in a room, through a phone."""
    work = tempfile.mkdtemp()
    gaps = silences(work)
    gains = speaker_gains(voices)
    speakers = rng.sample(sorted(voices), 6)
    cast, background = speakers[:3], speakers[3:]
    dialogue, chatter = [], []
    if speech:
        for number, (start, end, text) in enumerate(film):
            at = (start - offset) / ratio + rng.uniform(-0.05, 0.3)
            if at < -1 or at > seconds or text.startswith(("[", "(", "\u266a")):
                continue
            raw = os.path.join(work, "u%04d.wav" % number)
            # People fill most of a cue's time, seldom all of it.
            speaker = cast[number % len(cast)]
            real_phrase(rng, voices[speaker], gaps, (end - start) * rng.uniform(0.55, 0.95), raw, gains[speaker])
            piece = os.path.join(work, "p%04d.wav" % number)
            run("sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", piece, "speed", "%.6f" % ratio, "rate", str(RATE),
                "trim", "%.3f" % max(0.0, -at), "pad", "%.3f" % max(0.0, at))
            dialogue.append(piece)
    # Voices in the background that no cue mentions, now and then over the whole recording.
    t = rng.uniform(0, 6)
    number = 0
    while t < seconds - 1:
        raw = os.path.join(work, "b%03d.wav" % number)
        speaker = rng.choice(background)
        real_phrase(rng, voices[speaker], gaps, rng.uniform(1, 3.5), raw, gains[speaker])
        piece = os.path.join(work, "q%03d.wav" % number)
        run("sox", raw, piece, "pad", "%.3f" % t)
        chatter.append(piece)
        t += rng.uniform(2, 9)
        number += 1

    def mixed(paths, path):
        silence = os.path.join(work, "silence.wav")
        if not os.path.exists(silence):
            run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", silence, "trim", "0", "%.3f" % seconds)
        if not paths:
            shutil.copy(silence, path)
            return path
        args = []
        for p in [silence] + paths:
            args += ["-v", "1", p]
        run("sox", "-m", *args, path, "trim", "0", "%.3f" % seconds)
        return path

    speech_path = mixed(dialogue, os.path.join(work, "dialogue.wav"))
    chatter_path = mixed(chatter, os.path.join(work, "chatter.wav"))
    level = active_rms(read_samples(speech_path)) or 3000.0
    chatter_gain = (level / 10 ** (10 / 20)) / (active_rms(read_samples(chatter_path)) or level)
    if not speech:
        # Crowd noise alone: the voices at a speaker's level.
        chatter_gain *= 10 ** (10 / 20)
    voices_path = os.path.join(work, "voices.wav")
    run("sox", "-m", "-v", "1", speech_path, "-v", "%.5f" % chatter_gain, chatter_path, voices_path)
    room = os.path.join(work, "room.wav")
    run("sox", voices_path, room, "reverb", str(rng.randint(40, 85)), "50", str(rng.randint(60, 100)), "100",
        str(rng.randint(0, 20)), "trim", "0", "%.3f" % seconds)

    noise = os.path.join(work, "noise.wav")
    run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", noise, "synth", "%.3f" % seconds, "pinknoise", "vol", "0.5")
    bed = os.path.join(work, "bed.wav")
    run("sox", "-m", "-v", "1", noise, "-v", "1", music, bed, "trim", "0", "%.3f" % seconds)
    gain = level / 10 ** (snr / 20) / active_rms(read_samples(bed))
    path = os.path.join(out, name)
    # A phone's small microphone: nothing under about 170 Hz or over about 3.8 kHz.
    run("sox", "-m", "-v", "1", room, "-v", "%.5f" % gain, bed, "-b", "16", path, "sinc", "170-3800", "gain", "-n", "-3")
    shutil.rmtree(work)
    return path


def make_singing_music(path, seconds, rng, voices):
    """The plucked music with a voice in it: a speaker's words slowed down, lower, in a large hall."""
    work = tempfile.mkdtemp()
    gaps = silences(work)
    plain = os.path.join(work, "plain.wav")
    make_music(plain, seconds, rng)
    raw = os.path.join(work, "words.wav")
    real_phrase(rng, voices[rng.choice(sorted(voices))], gaps, seconds / 1.6, raw)
    sung = os.path.join(work, "sung.wav")
    run("sox", raw, sung, "tempo", "0.6", "pitch", "-300", "reverb", "90", "trim", "0", "%.3f" % seconds)
    run("sox", "-m", "-v", "1", plain, "-v", "0.5", sung, path, "trim", "0", "%.3f" % seconds)
    shutil.rmtree(work)


def make_recording(out, name, film, rng, offset, ratio, seconds, snr, music, speech=True):
    """Speaks the cues of `film` heard from subtitle time `offset` on, over `seconds` of film time."""
    work = tempfile.mkdtemp()
    voices = rng.sample(VOICES, 3)
    speed = rng.randint(145, 195)
    placed = []
    if speech:
        for number, (start, end, text) in enumerate(film):
            at = (start - offset) / ratio + rng.uniform(-0.1, 0.25)
            if at < -1 or at > seconds or text.startswith(("[", "(", "\u266a")):
                continue
            raw = os.path.join(work, "u%04d.wav" % number)
            speak(text, voices[number % len(voices)], speed, raw)
            piece = os.path.join(work, "p%04d.wav" % number)
            # The utterance at its film time, sped up or slowed down as the film is.
            run("sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", piece, "speed", "%.6f" % ratio, "rate", str(RATE),
                "trim", "%.3f" % max(0.0, -at), "pad", "%.3f" % max(0.0, at))
            placed.append(piece)
        # Voices in the background that no cue mentions.
        for number in range(rng.randint(1, 3)):
            raw = os.path.join(work, "b%02d.wav" % number)
            speak(" ".join(rng.choice(WORDS) for _ in range(5)), rng.choice(VOICES), speed, raw)
            piece = os.path.join(work, "q%02d.wav" % number)
            run("sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", piece, "vol", "0.3", "pad",
                "%.3f" % rng.uniform(0, seconds - 3))
            placed.append(piece)
    speech_path = os.path.join(work, "speech.wav")
    silence = os.path.join(work, "silence.wav")
    run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", silence, "trim", "0", "%.3f" % seconds)
    mix = [silence] + placed
    if len(mix) == 1:
        shutil.copy(silence, speech_path)
    else:
        args = []
        for path in mix:
            args += ["-v", "1", path]
        run("sox", "-m", *args, speech_path, "trim", "0", "%.3f" % seconds)
    if rng.random() < 0.5:
        reverberant = os.path.join(work, "room.wav")
        run("sox", speech_path, reverberant, "reverb", "30", "trim", "0", "%.3f" % seconds)
        speech_path = reverberant

    level = active_rms(read_samples(speech_path)) or 3000.0
    noise = os.path.join(work, "noise.wav")
    run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", noise, "synth", "%.3f" % seconds,
        rng.choice(["pinknoise", "brownnoise"]), "vol", "0.5")
    bed = os.path.join(work, "bed.wav")
    run("sox", "-m", "-v", "1", noise, "-v", "1", music, bed, "trim", "0", "%.3f" % seconds)
    bed_level = active_rms(read_samples(bed))
    gain = level / 10 ** (snr / 20) / bed_level
    path = os.path.join(out, name)
    run("sox", "-m", "-v", "1", speech_path, "-v", "%.5f" % gain, bed, "-b", "16", path, "gain", "-n", "-3")
    shutil.rmtree(work)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=24, help="recordings of film A (default 24)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=75, help="length of each recording (default 75)")
    parser.add_argument("--film-seconds", type=float, default=5400, help="length of each film (default 5400)")
    parser.add_argument("--voices", choices=["espeak", "real"], default="espeak",
                        help="who speaks the cues: espeak-ng (default) or recordings of real people")
    parser.add_argument("--snr", type=float, nargs="+", help="speech-to-noise ratios, dB, taken in turn")
    args = parser.parse_args()
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit("make-recordings: %s is missing (scripts/install-deps installs it)" % tool)
    os.makedirs(args.out, exist_ok=True)
    rng = random.Random(args.seed)
    film_a = make_film(rng, args.film_seconds)
    film_b = make_film(rng, args.film_seconds)
    write_srt(os.path.join(args.out, "film-a.srt"), film_a)
    write_srt(os.path.join(args.out, "film-b.srt"), film_b)
    music = os.path.join(args.out, "music.wav")
    real = args.voices == "real"
    voices = real_voices(args.out) if real else None
    if real:
        make_singing_music(music, args.seconds, rng, voices)
    else:
        make_music(music, args.seconds, rng)

    def record(name, film, offset, ratio, snr, speech=True):
        if real:
            return make_real_recording(args.out, name, film, rng, voices, offset, ratio, args.seconds, snr, music, speech)
        return make_recording(args.out, name, film, rng, offset, ratio, args.seconds, snr, music, speech)

    kinds = list(RATIOS)
    snrs = args.snr or ([20, 12, 8, 5, 3] if real else [20, 10, 5, 0])
    manifest = []
    for i in range(args.count):
        kind = kinds[i % len(kinds)]
        snr = snrs[i % len(snrs)]
        # A stretch with dialogue: it starts a little before a cue.
        cue = rng.choice(film_a[:-40])
        offset = cue[0] - rng.uniform(0, 8)
        name = "rec-%02d.wav" % i
        record(name, film_a, offset, RATIOS[kind], snr)
        manifest.append({"recording": name, "subtitle": "film-a.srt", "offset": round(offset, 3),
                         "ratio": RATIOS[kind], "correction": kind, "snr": snr, "lock": True})
        print("made", name, kind, "snr", snr, file=sys.stderr)
    # Recordings that must not lock against film A: film B, music and noise alone, and (real voices) a crowd.
    for i in range(max(3, args.count // 6)):
        cue = rng.choice(film_b[:-40])
        name = "other-%02d.wav" % i
        kind = kinds[i % len(kinds)]
        record(name, film_b, cue[0] - 2, RATIOS[kind], snrs[i % 3])
        manifest.append({"recording": name, "subtitle": "film-a.srt", "lock": False, "snr": snrs[i % 3],
                         "what": "another film"})
        print("made", name, file=sys.stderr)
    name = "no-dialogue.wav"
    if real:
        # The crowd's voices are at a speaker's level; the music and noise 5 dB under them.
        record(name, film_a, 0, 1.0, 5, speech=False)
        manifest.append({"recording": name, "subtitle": "film-a.srt", "lock": False,
                         "what": "background voices, music and noise only"})
    else:
        record(name, film_a, 0, 1.0, 0, speech=False)
        manifest.append({"recording": name, "subtitle": "film-a.srt", "lock": False, "what": "music and noise only"})
    os.remove(music)
    with open(os.path.join(args.out, "manifest.json"), "w") as out:
        json.dump(manifest, out, indent=1)


if __name__ == "__main__":
    main()
