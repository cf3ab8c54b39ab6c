#pragma once
// Note names to frequencies, so recipes and scores read like music: Note("C#4") is MIDI 61,
// and MidiToHz(Note("A4")) is 440 Hz.

#include <cmath>
#include <string_view>

namespace synth {

// A letter A-G, an optional '#' or 'b', then an octave digit; an invalid name does not compile.
consteval int Note(std::string_view name) {
  constexpr int fromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw "note name";
  int semitone = fromC[name[0] - 'A'];
  std::size_t next = 1;
  if (name[next] == '#') ++semitone, ++next;
  else if (name[next] == 'b') --semitone, ++next;
  if (next + 1 != name.size() || name[next] < '0' || name[next] > '9') throw "note name";
  return 12 * (name[next] - '0' + 1) + semitone;
}

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace synth
