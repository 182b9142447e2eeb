// Synthesises the application's sound clips: a calm background loop, a soft button click,
// and the rising and falling motifs of a won and a lost game.
// Usage: medlearn-clip-generator OUTPUT_DIR   (writes OUTPUT_DIR/<name>.wav)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleBuffer.h"
#include "Tone.h"
#include "WavFile.h"

namespace {

// A warm pad: three soft partials, each voiced twice a few cents apart.
Tone PadTone() {
    Tone tone;
    tone.partials = {{1, 1.0, 0}, {2, 0.22, 0}, {3, 0.06, 0}};
    tone.attack = 1.1;
    tone.release = 1.8;
    tone.detuneCents = 4;
    return tone;
}

Tone BassTone() {
    Tone tone;
    tone.partials = {{1, 1.0, 0}, {2, 0.3, 1.5}, {3, 0.08, 0.8}};
    tone.attack = 0.08;
    tone.release = 0.7;
    tone.decay = 3.0;
    return tone;
}

// A mellow bell, like an electric piano played softly.
Tone BellTone() {
    Tone tone;
    tone.partials = {{1, 1.0, 0}, {2, 0.32, 0.35}, {3, 0.1, 0.18}, {4.02, 0.04, 0.08}};
    tone.attack = 0.006;
    tone.release = 0.4;
    tone.decay = 0.9;
    return tone;
}

struct Chord {
    int bass;
    std::vector<int> notes;
};

struct MelodyNote {
    int bar;
    double beat;
    double beats;
    int note;
};

// 8 bars of 4 beats at 60 beats a minute in F major: Fmaj7 Am7 Bbmaj7 Cadd9 Dm7 Am7 Gm7
// Csus4-C, which leads back into the first bar.
SampleBuffer BackMusic() {
    constexpr double kBeat = 1.0;
    constexpr double kBar = 4 * kBeat;
    const std::vector<Chord> chords = {
        {41, {53, 57, 60, 64}}, {45, {52, 55, 57, 60}}, {46, {53, 57, 58, 62}},
        {48, {52, 55, 60, 62}}, {50, {53, 57, 60, 62}}, {45, {52, 55, 57, 60}},
        {43, {53, 55, 58, 62}}, {48, {53, 55, 60}},
    };
    const std::vector<MelodyNote> melody = {
        {0, 0, 2, 76},   {0, 2, 1, 72},    {0, 3, 1, 69},                     // Fmaj7
        {1, 0, 1.5, 67}, {1, 1.5, .5, 69}, {1, 2, 2, 72},                     // Am7
        {2, 0, 2, 74},   {2, 2, 1, 72},    {2, 3, 1, 69},                     // Bbmaj7
        {3, 0, 2, 67},   {3, 2, .5, 69},   {3, 2.5, 1.5, 67},                 // Cadd9
        {4, 0, 1.5, 77}, {4, 1.5, .5, 76}, {4, 2, 1, 74},     {4, 3, 1, 72},  // Dm7
        {5, 0, 2, 76},   {5, 2, 2, 72},                                       // Am7
        {6, 0, 1, 74},   {6, 1, 1, 70},    {6, 2, 1, 69},     {6, 3, 1, 67},  // Gm7
        {7, 0, 2, 72},   {7, 2, 1, 70},    {7, 3, 1, 67},                     // Csus4 - C
    };

    const double loopSeconds = kBar * static_cast<double>(chords.size());
    SampleBuffer buffer(loopSeconds, true);
    const Tone pad = PadTone();
    const Tone bass = BassTone();
    const Tone bell = BellTone();
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double at = kBar * static_cast<double>(bar);
        // Each chord swells in slightly ahead of its bar and fades under the next one.
        for (int note : chords[bar].notes) {
            AddNote(buffer, pad, at - 0.4, kBar, note, 0.075);
        }
        AddNote(buffer, bass, at, kBar - 0.5, chords[bar].bass, 0.2);
    }
    // The suspension of the last bar resolves to C major on its third beat.
    AddNote(buffer, pad, kBar * 7 + 2 * kBeat, 2 * kBeat, 52, 0.075);
    for (const MelodyNote& m : melody) {
        const double at = kBar * m.bar + kBeat * m.beat;
        const double length = kBeat * m.beats * 0.9;
        AddNote(buffer, bell, at, length, m.note, 0.22);
        // A soft echo three eighths later, and a fainter one after that.
        AddNote(buffer, bell, at + 0.75 * kBeat, length, m.note, 0.22 * 0.28);
        AddNote(buffer, bell, at + 1.5 * kBeat, length, m.note, 0.22 * 0.1);
    }
    // Quieter than the effects: it plays under everything, all the time.
    buffer.Normalise(0.35f);
    buffer.StartAtZeroCrossing(0.005);
    return buffer;
}

SampleBuffer ButtonSound() {
    SampleBuffer buffer(0.08, false);
    Tone tick;
    tick.partials = {{1, 1.0, 0}, {2.76, 0.25, 0.006}};
    tick.attack = 0.0015;
    tick.release = 0.045;
    tick.decay = 0.012;
    AddNote(buffer, tick, 0, 0.015, 85, 1.0);  // C#6, about 1.1 kHz
    AddNoiseBurst(buffer, 0, 0.008, 0.35);
    buffer.Normalise(0.35f);
    return buffer;
}

// An arpeggio up through C major, its top note left to ring over a soft chord.
SampleBuffer WinSound() {
    SampleBuffer buffer(1.5, false);
    Tone bell = BellTone();
    bell.decay = 0.7;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double at = 0.1 * i;
        AddNote(buffer, bell, at, i == 3 ? 0.5 : 0.09, notes[i], 0.3);
    }
    Tone pad = PadTone();
    pad.attack = 0.06;
    pad.release = 0.6;
    for (int note : {60, 64, 67}) {
        AddNote(buffer, pad, 0.3, 0.45, note, 0.09);
    }
    buffer.Normalise(0.5f);
    return buffer;
}

// Down through C minor, the last note sinking a little as it fades.
SampleBuffer LoseSound() {
    SampleBuffer buffer(1.6, false);
    Tone tone;
    tone.partials = {{1, 1.0, 0}, {2, 0.2, 0.3}, {3, 0.05, 0.2}};
    tone.attack = 0.02;
    tone.release = 0.5;
    tone.decay = 0.8;
    AddNote(buffer, tone, 0.0, 0.18, 67, 0.3);
    AddNote(buffer, tone, 0.22, 0.18, 63, 0.3);
    AddNote(buffer, tone, 0.44, 0.55, 60, 0.32, -60);
    buffer.Normalise(0.45f);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    struct Clip {
        const char* name;
        SampleBuffer (*make)();
    };
    const Clip clips[] = {{"BackMusic", BackMusic},
                          {"ButtonSound", ButtonSound},
                          {"WinSound", WinSound},
                          {"LoseSound", LoseSound}};
    for (const Clip& clip : clips) {
        const std::string error = WriteWav(dir / (std::string(clip.name) + ".wav"), clip.make());
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
