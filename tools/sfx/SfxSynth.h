#pragma once
// A small effect synthesizer in the manner of the classic retro generators: one oscillator (square
// with duty, saw, sine, triangle, noise) through an attack / sustain / decay envelope, with pitch
// slides, vibrato, an arpeggio jump, a repeat, a phaser and resonant low- and high-pass filters.
// Music is sequenced from the same voices: a tempo, instruments (effect parameters) and note lines.

#include <map>
#include <string>
#include <vector>

namespace Korvane::Tools::Sfx {

struct Voice {
    std::string wave = "square";               // square, saw, sine, triangle, noise
    double freq = 440;                         // Hz at the start
    double slide = 0;                          // octaves per second
    double slideAccel = 0;                     // octaves per second, per second
    double minFreq = 20;                       // the slide stops the sound below this
    double duty = 0.5, dutySweep = 0;          // square duty cycle and its change per second
    double vibratoDepth = 0, vibratoRate = 0;  // semitones, Hz
    double arpSemitones = 0, arpTime = 0;      // pitch jump after arpTime seconds
    double repeat = 0;                         // seconds: the pitch sequence restarts
    double attack = 0.005, sustain = 0.1, punch = 0,
           decay = 0.2;                                   // seconds; punch: extra level at sustain start
    double lowPass = 0, lowPassSweep = 0, resonance = 0;  // Hz (0: off), octaves per second, 0..1
    double highPass = 0;                                  // Hz (0: off)
    double phaser = 0, phaserSweep = 0;                   // delay in ms, ms per second
    double volume = 0.5;
    unsigned seed = 1;
};

// Parses "key = value" lines ('#' starts a comment) over the defaults; throws std::runtime_error
// with the line number on an unknown key or a bad number.
Voice ParseVoice(const std::string& text, const Voice& base = Voice{});
// Renders one voice to samples in [-1, 1].
std::vector<float> Render(const Voice& voice, int sampleRate);

// A music loop: "tempo = BPM", "beats = N" (the loop's length), "instrument NAME" followed by its
// voice lines up to "end", and "notes NAME: NOTE BEATS, NOTE BEATS, ..." (NOTE as C4, F#3, Bb5,
// or "-" for a rest; a line may be repeated for more tracks). The notes' voices keep their envelope
// but take the note's pitch and length.
std::vector<float> RenderMusic(const std::string& text, int sampleRate);

// 16-bit mono PCM WAV, written to a temporary file and renamed. Returns an error text, empty on success.
std::string WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace Korvane::Tools::Sfx
