// Kit-internal: what the thick line remembers from one call to the next. The programs
// draw the same steps at the same places again and again (a gridroutes page repeats its
// 221 thumbnail places on every page), so sample times and axis tracks are kept; the
// display context holds them with the Screen and empties them when a Screen opens.
#pragma once
#include <array>
#include <cstdint>

namespace thick_line {

// t = 0, then t + 0.1 / L in double rounded to single precision, while t <= 1: the
// sample times depend on L alone.
constexpr int kept_samples = 4096;  // segments up to about 400 pixels long
constexpr int kept_lengths = 8;

struct SampleTimes {
  std::uint32_t era = 0;  // kept in this era of the caches; any other: nothing kept
  float length = 0.0f;
  int count = 0;
  std::array<float, kept_samples> t;
};

// From sample `first` on, until the next run, the samples truncate to `at` on this axis
// and their left and right strokes end at `left_end` and `right_end`.
struct AxisRun {
  int first, at, left_end, right_end;
};

// Where the runs of one axis track lie as a whole: the lowest and highest sample place
// and stroke end on each side, and whether the track is short-stepped: every stroke end
// within one pixel of its sample, and each of the three places moving by at most one
// pixel from a run to the next. Then each of them meets every value between its lowest
// and its highest, and the strokes of an axis-aligned band can be drawn as spans.
struct AxisReach {
  int at_lo, at_hi, left_lo, left_hi, right_lo, right_hi;
  bool short_steps;
};

// What one axis of a band depends on: its end coordinates, the length (which fixes the
// sample times) and the stroke offsets on that axis.
struct AxisKey {
  int v1, v2;
  float length, left, right;
  bool operator==(const AxisKey&) const = default;
};

// A track is looked for in the few slots from the one its key hashes to, so that keys
// sharing a slot do not keep evicting each other (a gridroutes page has about 240).
constexpr int remembered_tracks = 512;
constexpr int track_probes = 4;
constexpr int remembered_runs = 32;  // an axis moving up to about 10 pixels

struct RememberedTrack {
  std::uint32_t era = 0;
  AxisKey key{};
  AxisReach reach{};
  int runs = 0;
  std::array<AxisRun, remembered_runs> run;
};

struct Caches {
  // Emptying is a new era, so that a Screen opening touches none of the ~0.5 MB below.
  std::uint32_t era = 1;
  std::array<SampleTimes, kept_lengths> times;
  std::array<RememberedTrack, remembered_tracks> tracks;
  // Where a band's two tracks are traced when they are not remembered: at worst every
  // sample starts a run.
  std::array<AxisRun, kept_samples> x_scratch, y_scratch;
};

inline void empty_caches(Caches& c) { ++c.era; }

}  // namespace thick_line
