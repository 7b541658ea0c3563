/*
 * Turns short text descriptions into mono sample buffers and saves them as WAV files. ParseVoice
 * lays key lines over a base Voice, and Render runs that Voice through oscillator, envelope,
 * low-pass, high-pass and phaser, one sample at a time. RenderMusic reads its whole text first,
 * then calls Render once per note and adds the results into one loop buffer. Parse errors travel
 * as exceptions that carry the line number, while WriteWav reports failure through its returned
 * text.
 */
#include "tools/sfx/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace Korvane::Tools::Sfx {

namespace {

// Stripping '\r' along with blanks lets files with Windows line ends parse the same way. Text made
// only of these characters gives an empty string.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// std::stod stops at the first character it can't use and accepts "inf" and "nan", so both the
// used length and finiteness are checked: "12x" is refused. The throw inside the try lands in the
// catch below, so every failure leaves with the same message and line number.
double Number(const std::string& text, int line) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v))
            throw std::invalid_argument("trailing");
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error("line " + std::to_string(line) + ": not a number: " + text);
    }
}

void SetKey(Voice& v, const std::string& key, const std::string& value, int line) {
    if (key == "wave") {
        if (value != "square" && value != "saw" && value != "sine" && value != "triangle" && value != "noise")
            throw std::runtime_error("line " + std::to_string(line) + ": unknown wave " + value);
        v.wave = value;
        return;
    }
    // Maps each key to a pointer to member, so one assignment at the end serves all the double
    // fields. The seed is unsigned and therefore handled apart.
    const std::map<std::string, double Voice::*> numbers = {{"freq", &Voice::freq},
                                                            {"slide", &Voice::slide},
                                                            {"slide_accel", &Voice::slideAccel},
                                                            {"min_freq", &Voice::minFreq},
                                                            {"duty", &Voice::duty},
                                                            {"duty_sweep", &Voice::dutySweep},
                                                            {"vibrato_depth", &Voice::vibratoDepth},
                                                            {"vibrato_rate", &Voice::vibratoRate},
                                                            {"arp_semitones", &Voice::arpSemitones},
                                                            {"arp_time", &Voice::arpTime},
                                                            {"repeat", &Voice::repeat},
                                                            {"attack", &Voice::attack},
                                                            {"sustain", &Voice::sustain},
                                                            {"punch", &Voice::punch},
                                                            {"decay", &Voice::decay},
                                                            {"low_pass", &Voice::lowPass},
                                                            {"low_pass_sweep", &Voice::lowPassSweep},
                                                            {"resonance", &Voice::resonance},
                                                            {"high_pass", &Voice::highPass},
                                                            {"phaser", &Voice::phaser},
                                                            {"phaser_sweep", &Voice::phaserSweep},
                                                            {"volume", &Voice::volume}};
    if (key == "seed") {
        v.seed = static_cast<unsigned>(Number(value, line));
        return;
    }
    const auto it = numbers.find(key);
    if (it == numbers.end())
        throw std::runtime_error("line " + std::to_string(line) + ": unknown key " + key);
    v.*(it->second) = Number(value, line);
}

// Returns false for a blank or comment-only line, which leaves the voice untouched. The first '='
// splits key from value.
bool ParseLine(Voice& v, const std::string& raw, int line) {
    const std::string text = Trim(raw.substr(0, raw.find('#')));
    if (text.empty())
        return false;
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        throw std::runtime_error("line " + std::to_string(line) + ": expected key = value");
    SetKey(v, Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)), line);
    return true;
}

// A one-pole-pair resonant low-pass in the state-variable form.
struct Filter {
    double low = 0, band = 0;
    // Advances the filter by one sample; low must be updated from the old band before high and
    // band are computed. The step f is capped at 1, reached at a sixth of the rate, so at 22050 Hz
    // cutoffs from 3675 Hz up act alike. Resonance lowers the damping q, and its limit of 0.95
    // keeps q at 0.05 or more.
    double Step(double in, double cutoff, double resonance, int rate) {
        const double f = std::min(1.0, 2 * std::sin(std::numbers::pi * std::min(cutoff, rate / 4.0) / rate));
        const double q = 1 - std::clamp(resonance, 0.0, 0.95);
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        return low;
    }
};

}  // namespace

Voice ParseVoice(const std::string& text, const Voice& base) {
    Voice v = base;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        ParseLine(v, line, n);
    return v;
}

std::vector<float> Render(const Voice& v, int rate) {
    // Negative stages count as zero and the length is cut at 60 seconds, which bounds the buffer.
    // The default voice lasts 0.005 + 0.1 + 0.2 = 0.305 s, or 6725 samples at 22050 Hz.
    const double total = std::max(0.0, v.attack) + std::max(0.0, v.sustain) + std::max(0.0, v.decay);
    const auto count = static_cast<std::size_t>(std::min(total, 60.0) * rate);
    std::vector<float> out(count);
    // The same seed gives the same noise on each run. Adding 1 makes seed 0 start from state 1,
    // since shifts and xors can't leave a state of 0. The low 24 bits are scaled to the range from
    // -1 up to just below 1.
    uint32_t noiseState = v.seed * 2654435761u + 1;
    auto noise = [&] {
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        return (noiseState & 0xffffff) / 8388608.0 - 1;
    };
    double phase = 0, noiseValue = noise(), lastPhase = 0;
    Filter lp;
    double hpPrev = 0, hpOut = 0;
    std::vector<double> delay(4096, 0);
    std::size_t delayPos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Only slide and arpeggio use pt, so they restart with each repeat; vibrato, envelope and
        // sweeps run on with t. The slide is integrated over time: at -1 octave per second, 440 Hz
        // is about 311 Hz after half a second.
        const double pt = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
        double octaves = v.slide * pt + 0.5 * v.slideAccel * pt * pt;
        double f = v.freq * std::pow(2.0, octaves);
        if (v.arpTime > 0 && pt >= v.arpTime)
            f *= std::pow(2.0, v.arpSemitones / 12);
        if (v.vibratoDepth > 0)
            f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(2 * std::numbers::pi * v.vibratoRate * t));
        // The test sees the pitch after arpeggio and vibrato, so a vibrato dip can end the sound
        // too. A voice that starts below the limit gives an empty buffer.
        if (f < v.minFreq) {
            out.resize(i);  // the slide fell below the lowest pitch: the sound ends here
            break;
        }
        // Adding up the phase step by step keeps the wave continuous while f changes; computing it
        // from t * f would make it jump.
        phase += f / rate;
        phase -= std::floor(phase);
        double s = 0;
        const double duty = std::clamp(v.duty + v.dutySweep * t, 0.02, 0.98);
        if (v.wave == "square") {
            s = phase < duty ? 1 : -1;
        } else if (v.wave == "saw") {
            s = 2 * phase - 1;
        } else if (v.wave == "sine") {
            s = std::sin(2 * std::numbers::pi * phase);
        } else if (v.wave == "triangle") {
            s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        } else {
            // A smaller phase than last time means the cycle wrapped, so noise takes a new value
            // once per cycle and freq sets how coarse it sounds.
            if (phase < lastPhase)
                noiseValue = noise();
            s = noiseValue;
        }
        lastPhase = phase;
        // Envelope.
        double env;
        // Rises from 0 to 1, starts the sustain at 1 + punch and falls back to 1, then drops to 0.
        // With punch 0.5 the level is 1.5 at the start of the sustain and 1.25 halfway. The 1e-6
        // floors keep the divisors above zero.
        if (t < v.attack)
            env = t / std::max(v.attack, 1e-6);
        else if (t < v.attack + v.sustain)
            env = 1 + v.punch * (1 - (t - v.attack) / std::max(v.sustain, 1e-6));
        else
            env = std::max(0.0, 1 - (t - v.attack - v.sustain) / std::max(v.decay, 1e-6));
        s *= env;
        if (v.lowPass > 0)
            s = lp.Step(s, v.lowPass * std::pow(2.0, v.lowPassSweep * t), v.resonance, rate);
        if (v.highPass > 0) {
            const double a = 1 / (1 + 2 * std::numbers::pi * v.highPass / rate);
            // Needs the previous input, so hpPrev is replaced only afterwards. A constant input
            // fades to zero.
            hpOut = a * (hpOut + s - hpPrev);
            hpPrev = s;
            s = hpOut;
        }
        if (v.phaser > 0) {
            const double ms = std::max(0.0, v.phaser + v.phaserSweep * t);
            const auto lag =
                std::min<std::size_t>(delay.size() - 1, static_cast<std::size_t>(ms * rate / 1000));
            // The sample is stored before the echo is added, giving a single echo without
            // feedback. Writing first also makes a lag of 0 read the current sample. A 2 ms delay
            // at 22050 Hz is 44 samples, and the longest lag is 4095.
            delay[delayPos] = s;
            s += delay[(delayPos + delay.size() - lag) % delay.size()];
            delayPos = (delayPos + 1) % delay.size();
        }
        // Punch, resonance and the echo can push the signal past 1, hence the clamp after volume.
        out[i] = static_cast<float>(std::clamp(s * v.volume, -1.0, 1.0));
    }
    return out;
}

namespace {

// Converts through MIDI numbers, where A4 is 69 and 440 Hz. Bb5 gives 11 - 1 = 10, then 6 * 12 +
// 10 = 82, about 932 Hz. Cb4 comes to 59, the same as B3. A note without an octave, such as "C#",
// fails in Number.
double NoteHz(const std::string& note, int line) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw std::runtime_error("line " + std::to_string(line) + ": bad note " + note);
    int semis = steps[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#')
        ++semis, ++i;
    else if (note[i] == 'b')
        --semis, ++i;
    const int octave = static_cast<int>(Number(note.substr(i), line));
    const int midi = (octave + 1) * 12 + semis;
    return 440 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

std::vector<float> RenderMusic(const std::string& text, int rate) {
    double tempo = 120, beats = 16;
    std::map<std::string, Voice> instruments;
    std::vector<std::pair<std::string, std::string>> tracks;  // instrument, note list
    std::istringstream in(text);
    std::string raw;
    std::string current;
    for (int n = 1; std::getline(in, raw); ++n) {
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        // A non-empty current means the reader is inside an instrument block, where lines are
        // voice keys until "end".
        if (!current.empty()) {
            if (line == "end")
                current.clear();
            else
                ParseLine(instruments[current], line, n);
            continue;
        }
        if (line.rfind("instrument ", 0) == 0) {
            current = Trim(line.substr(11));
            instruments[current] = Voice{};
        } else if (line.rfind("notes ", 0) == 0) {
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("line " + std::to_string(n) + ": expected notes NAME: ...");
            const std::string name = Trim(line.substr(6, colon - 6));
            if (!instruments.count(name))
                throw std::runtime_error("line " + std::to_string(n) + ": unknown instrument " + name);
            // The line number rides behind a final '|' for errors found later, when the notes are
            // read. Rendering waits until then, so tempo may follow the notes.
            tracks.emplace_back(name, line.substr(colon + 1) + "|" + std::to_string(n));
        } else {
            const auto eq = line.find('=');
            // Without '=' the key is empty and ends in the error below, so eq + 1 is used only
            // when '=' was found.
            const std::string key = Trim(line.substr(0, eq == std::string::npos ? 0 : eq));
            if (key == "tempo")
                tempo = Number(Trim(line.substr(eq + 1)), n);
            else if (key == "beats")
                beats = Number(Trim(line.substr(eq + 1)), n);
            else
                throw std::runtime_error("line " + std::to_string(n) + ": unknown line " + line);
        }
    }
    if (tempo <= 0 || beats <= 0 || beats * 60 / tempo > 120)
        throw std::runtime_error("tempo and beats must give a loop of up to two minutes");
    const double beatSeconds = 60 / tempo;
    const auto length = static_cast<std::size_t>(beats * beatSeconds * rate);
    std::vector<float> mix(length, 0);
    for (const auto& [name, listAndLine] : tracks) {
        const auto bar = listAndLine.rfind('|');
        const int line = std::stoi(listAndLine.substr(bar + 1));
        std::istringstream notes(listAndLine.substr(0, bar));
        std::string item;
        double at = 0;
        while (std::getline(notes, item, ',')) {
            std::istringstream parts(Trim(item));
            std::string note, len;
            parts >> note >> len;
            if (note.empty())
                continue;
            const double noteBeats = len.empty() ? 1 : Number(len, line);
            if (note != "-") {
                Voice v = instruments.at(name);
                v.freq = NoteHz(note, line);
                // The note ends halfway through its decay. At 120 BPM one beat is 0.5 s, so the
                // default envelope gets a sustain of 0.395 s and rings 0.1 s into the next note.
                v.sustain = std::max(0.0, noteBeats * beatSeconds - v.attack - v.decay * 0.5);
                const std::vector<float> s = Render(v, rate);
                const auto start = static_cast<std::size_t>(at * beatSeconds * rate);
                // Wraps around the loop's end, so a loop's tail rings into its start.
                for (std::size_t k = 0; k < s.size(); ++k)
                    mix[(start + k) % length] += s[k];
            }
            // Rests advance the time as well, but an empty item between commas was skipped above
            // and takes none.
            at += noteBeats;
        }
    }
    // Clamped once after all tracks are summed, so overlapping notes add up freely until then.
    for (float& s : mix)
        s = std::clamp(s, -1.0f, 1.0f);
    return mix;
}

std::string WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return "cannot write " + temp;
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto bytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The size counts what follows this field: 36 header bytes plus the samples, so 44136 for
        // one second at 22050 Hz.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate * 2));
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (float s : samples)
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
        if (!out)
            return "write failed: " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot rename " + temp;
    }
    return {};
}

}  // namespace Korvane::Tools::Sfx
