#pragma once

#include <vector>

class SampleBuffer;

// The colour of an instrument: its partials and the shape of its loudness over a note.
struct Tone {
    struct Partial {
        double ratio;      // of the note's frequency
        double amplitude;  // relative to the fundamental
        double decay;      // extra exponential fade of this partial in seconds; 0: none
    };

    std::vector<Partial> partials;
    double attack = 0.01;    // raised-cosine rise, seconds
    double release = 0.3;    // raised-cosine fall to exact silence after the note's length
    double decay = 0;        // exponential fade of the whole note in seconds; 0: none
    double detuneCents = 0;  // a second, detuned voice of each partial (a soft chorus); 0: none
};

// One note added into `buffer`: it starts at `start` seconds, holds for `length` seconds and
// then releases, ending at zero so that nothing clicks. `glideCents` bends the pitch
// smoothly by that much over the whole note.
void AddNote(SampleBuffer& buffer, const Tone& tone, double start, double length, int midiNote,
             double amplitude, double glideCents = 0);

// Short soft noise, for the body of a click.
void AddNoiseBurst(SampleBuffer& buffer, double start, double seconds, double amplitude);

double MidiFrequency(int midiNote);
