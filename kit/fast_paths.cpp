// The kit's fast paths, the only ones, each kept for a figure a person meets: the pages
// of gridroutes, whose 221 thumbnails a page repeat the same short strokes at the same
// places as the page before, and so its page turns and its export. Each sets exactly the
// pixels the literal rendering (kit/literal.cpp) sets for the same call; every other
// routine of the kit is the literal one (kit/plain_routines.cpp), as a shortcut there
// changed no figure anyone meets.
//
// A plain line along an axis is one span: the literal walk steps one pixel at a time
// from one end to the other along the axis, plotting each, so it sets every pixel
// between the two ends and no other. (Some 17,000 of them a gridroutes page: a tenth of
// its time.)
//
// Thick line: the segment, then from a sample every tenth of a pixel two strokes of
// length w at right angles to it, one to each side. Going by what earlier bands left
// here makes gridroutes' pages several times faster than the literal rendering and
// halves the instructions of its export; no other program gains anything measurable.
// Why the pixels are the literal rendering's: all strokes of a call have the call's
// colour, so only the set of pixels they reach matters, not their order or repeats. Each
// axis of a sample depends on that axis alone: X on x1, x2 and t, the x ends of the
// strokes on X and the x offsets; likewise for y. So the samples are followed one axis
// at a time as runs of samples that truncate to the same places (an axis track), and a
// stroke can only change where a run of either axis begins: one stroke per change, drawn
// by the line routine, sets what one per sample sets. Every float expression is the
// literal one, in the same precision and order. A track is remembered under all it
// depends on (its end coordinates, the length, which fixes the sample times, and its two
// offsets), so a track found again is the one tracing would give: nothing kept can go
// stale or needs emptying. A band along an axis whose strokes are all one step at most
// is two spans, one a side (strokes_are_spans says when); a band too long for its sample
// times to be kept is the literal rendering's own call.
#include "kit/literal.h"
#include "kit/pixels.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The rotation is by the float nearest to π/2, not by π/2: cos a is -4.37e-8, not 0,
// and that residue decides the last pixel of a stroke whenever an offset is whole.
constexpr float quarter_turn = 1.5707963705062866f;

// They depend on the constant alone, so they are computed once, not on every call.
const double cos_left = std::cos(double{quarter_turn});
const double sin_left = std::sin(double{quarter_turn});
const double cos_right = std::cos(-double{quarter_turn});
const double sin_right = std::sin(-double{quarter_turn});

// --- What is remembered -------------------------------------------------------------
// t = 0, then t + 0.1 / L in double rounded to single precision, while t <= 1: the
// sample times depend on L alone, a chain of dependent adds, so the sequences of a few
// lengths are kept, in slots chosen by the length. Longer bands are drawn literally.
constexpr int kept_samples = 4096;  // segments up to about 400 pixels long
constexpr int kept_lengths = 8;

struct SampleTimes {
  float length = 0.0f;
  int count = 0;  // 0: nothing kept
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
  AxisKey key{};
  AxisReach reach{};
  int runs = 0;  // 0: an empty slot
  std::array<AxisRun, remembered_runs> run;
};

struct Memory {
  std::array<SampleTimes, kept_lengths> times;
  std::array<RememberedTrack, remembered_tracks> tracks;
  // Where a band's two tracks are traced when they are not remembered: at worst every
  // sample starts a run.
  std::array<AxisRun, kept_samples> x_scratch, y_scratch;
};

// For the life of the process: what it holds never goes stale (see the top).
Memory thick_line_memory;

std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The sample times for L: kept, or worked out into L's slot; nullptr when there are
// more than a slot holds.
const SampleTimes* sample_times(Memory& c, float L) {
  SampleTimes& s = c.times[(bits_of(L) * 2654435761u) >> 29];
  if (s.count != 0 && s.length == L) return &s;
  s.count = 0;
  const double step = 0.1 / L;
  int n = 0;
  float t = 0.0f;
  do {
    if (n == kept_samples) return nullptr;
    s.t[n++] = t;
    t = static_cast<float>(t + step);
  } while (t <= 1.0f);
  s.length = L;
  s.count = n;
  return &s;
}

// --- Pixels -------------------------------------------------------------------------
// One unsigned comparison per axis: a negative coordinate wraps past the bound. Only
// a debug build's checks ask it.
[[maybe_unused]] bool on_screen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(screen_width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(screen_height);
}

// The pixels lo to hi (lo <= hi, or none) of a row or a column, all on the Screen: one
// address step per pixel, no product. A debug build checks both ends, and so every pixel.
void fill_row(PixelMemory m, int y, int x_lo, int x_hi, Colour colour) {
  if (x_lo > x_hi) return;
  assert(on_screen(x_lo, y) && on_screen(x_hi, y) && "an unclipped routine reached off the Screen");
  std::uint32_t* const row = m.base + y * m.pitch;
  for (int x = x_lo; x <= x_hi; ++x) row[x] = colour;
}

void fill_column(PixelMemory m, int x, int y_lo, int y_hi, Colour colour) {
  if (y_lo > y_hi) return;
  assert(on_screen(x, y_lo) && on_screen(x, y_hi) && "an unclipped routine reached off the Screen");
  std::uint32_t* p = m.base + y_lo * m.pitch + x;
  for (int y = y_lo; y <= y_hi; ++y, p += m.pitch) *p = colour;
}

// The line routine of the thick line's variant: the segment and every stroke are drawn
// with the kit's own.
template <bool clipped>
void line(int x1, int y1, int x2, int y2, Colour colour) {
  if constexpr (clipped)
    draw_line_clipped(x1, y1, x2, y2, colour);
  else
    draw_line(x1, y1, x2, y2, colour);
}

// --- Axis tracks --------------------------------------------------------------------
struct TrackView {
  const AxisRun* run;
  int runs;
  const AxisReach* reach;  // kept with remembered tracks only, else nullptr
};

// Which precision holds each value decides pixels: the samples and stroke ends are
// truncated, so a last bit can move one. The sample and the offsets are single
// precision; every intermediate sum or product is double.
AxisRun sample_axis(int k, const AxisKey& a, double t) {
  const float v = static_cast<float>(a.v1 * (1.0 - t) + a.v2 * t);
  return {k, static_cast<int>(v), static_cast<int>(double{v} - a.left),
          static_cast<int>(double{v} - a.right)};
}

bool same_place(const AxisRun& a, const AxisRun& b) {
  return a.at == b.at && a.left_end == b.left_end && a.right_end == b.right_end;
}

// Follows one axis through all samples into `run`; returns the number of runs. Along an
// axis the segment does not move on (v1 = v2) every sample is v1 itself: v·(1 − t) +
// v·t in double lies within a few double ulps of v, far less than half a float ulp, so
// it rounds to the float v whatever t is, and the axis is one run.
int trace_axis(const AxisKey& a, const SampleTimes& times, AxisRun* run) {
  run[0] = sample_axis(0, a, 0.0);
  if (a.v1 == a.v2) return 1;
  // Without a branch: each sample is stored as the next run and counted only when it
  // moved, so a change costs no misprediction.
  AxisRun last = run[0];
  int runs = 1;
  for (int k = 1; k < times.count; ++k) {
    const AxisRun r = sample_axis(k, a, times.t[k]);
    const bool moved = !same_place(r, last);
    run[runs] = r;
    runs += moved;
    last = moved ? r : last;
  }
  return runs;
}

std::uint32_t slot_of(const AxisKey& a) {
  std::uint32_t h = static_cast<std::uint32_t>(a.v1) * 0x9e3779b1u;
  h = (h ^ static_cast<std::uint32_t>(a.v2)) * 0x85ebca77u;
  h = (h ^ bits_of(a.length)) * 0xc2b2ae3du;
  h = (h ^ bits_of(a.left) ^ (bits_of(a.right) << 1)) * 0x27d4eb2fu;
  return h >> 23;  // 9 bits: 512 slots
}

// Within one pixel of each other; in 64 bits, as the difference of two ints may not fit.
bool within_one(int a, int b) { return std::abs(std::int64_t{a} - b) <= 1; }

void widen(int& lo, int& hi, int v) {
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

AxisReach reach_of(const AxisRun* run, int runs) {
  const AxisRun& first = run[0];
  AxisReach r{first.at, first.at, first.left_end, first.left_end, first.right_end,
              first.right_end, true};
  for (int i = 0; i < runs; ++i) {
    const AxisRun& a = run[i];
    widen(r.at_lo, r.at_hi, a.at);
    widen(r.left_lo, r.left_hi, a.left_end);
    widen(r.right_lo, r.right_hi, a.right_end);
    r.short_steps = r.short_steps && within_one(a.left_end, a.at) &&
                    within_one(a.right_end, a.at);
    if (i == 0) continue;
    const AxisRun& b = run[i - 1];
    r.short_steps = r.short_steps && within_one(a.at, b.at) &&
                    within_one(a.left_end, b.left_end) && within_one(a.right_end, b.right_end);
  }
  return r;
}

// The track of `a` from the slots its key may be kept in, else traced into `scratch`.
// An axis the segment does not move on is one run, not worth a slot.
TrackView find_track(const Memory& c, const AxisKey& a, const SampleTimes& times,
                     std::array<AxisRun, kept_samples>& scratch) {
  if (a.v1 != a.v2) {
    const std::uint32_t home = slot_of(a);
    for (int p = 0; p < track_probes; ++p) {
      const RememberedTrack& slot = c.tracks[(home + p) % remembered_tracks];
      if (slot.runs != 0 && slot.key == a) return {slot.run.data(), slot.runs, &slot.reach};
    }
  }
  return {scratch.data(), trace_axis(a, times, scratch.data()), nullptr};
}

// Keeps a track just traced, if it fits, in the first of its slots that is empty (or,
// all taken, in the first). Called only once the band is drawn: keeping one axis's
// track may take the very slot the other axis's view is reading.
void keep_track(Memory& c, const AxisKey& a, const TrackView& t) {
  if (t.reach != nullptr || a.v1 == a.v2 || t.runs > remembered_runs) return;
  const std::uint32_t home = slot_of(a);
  RememberedTrack* slot = &c.tracks[home];
  for (int p = 0; p < track_probes; ++p) {
    RememberedTrack& s = c.tracks[(home + p) % remembered_tracks];
    if (s.runs == 0) {
      slot = &s;
      break;
    }
  }
  slot->key = a;
  slot->runs = t.runs;
  std::copy(t.run, t.run + t.runs, slot->run.begin());
  slot->reach = reach_of(t.run, t.runs);
}

// --- Bands --------------------------------------------------------------------------
// A band along an axis, drawn with draw_line, whose strokes are each at most one step
// long: every stroke then sets just its two ends. Its start, the sample truncated, lies
// on the segment, which is drawn in full. Its end on the axis across the band is the
// same for every stroke of a side, and along the band the ends of a short-stepped track
// meet every value between the lowest and the highest: each side is one span. The
// reach is kept with remembered tracks, which a band drawn before mostly has.
bool strokes_are_spans(const TrackView& along, int v1, int v2, const AxisRun& across, int v) {
  const AxisReach* r = along.reach;
  return r != nullptr && r->short_steps && r->at_lo >= std::min(v1, v2) &&
         r->at_hi <= std::max(v1, v2) && across.at == v && within_one(across.left_end, v) &&
         within_one(across.right_end, v);
}

// Draws the strokes of a band along an axis as spans, if they are spans; says whether.
bool draw_strokes_as_spans(PixelMemory m, Colour colour, int x1, int y1, int x2, int y2,
                           const TrackView& xs, const TrackView& ys) {
  if (y1 == y2 && strokes_are_spans(xs, x1, x2, ys.run[0], y1)) {
    fill_row(m, ys.run[0].left_end, xs.reach->left_lo, xs.reach->left_hi, colour);
    fill_row(m, ys.run[0].right_end, xs.reach->right_lo, xs.reach->right_hi, colour);
    return true;
  }
  if (x1 == x2 && strokes_are_spans(ys, y1, y2, xs.run[0], x1)) {
    fill_column(m, xs.run[0].left_end, ys.reach->left_lo, ys.reach->left_hi, colour);
    fill_column(m, xs.run[0].right_end, ys.reach->right_lo, ys.reach->right_hi, colour);
    return true;
  }
  return false;
}

// Walks the two tracks together, from one start of a run on either axis to the next,
// drawing the two strokes of each stretch once.
template <bool clipped>
void draw_tracks(Colour colour, TrackView xs, TrackView ys) {
  int i = 0, j = 0;
  while (true) {
    const AxisRun &x = xs.run[i], &y = ys.run[j];
    line<clipped>(x.at, y.at, x.left_end, y.left_end, colour);
    line<clipped>(x.at, y.at, x.right_end, y.right_end, colour);
    const int next_x = i + 1 < xs.runs ? xs.run[i + 1].first : INT_MAX;
    const int next_y = j + 1 < ys.runs ? ys.run[j + 1].first : INT_MAX;
    if (next_x == INT_MAX && next_y == INT_MAX) return;
    if (next_x <= next_y) ++i;
    if (next_y <= next_x) ++j;
  }
}

// The clipping variant's diagonal steps also set a corner, so only the plain one takes
// the spans.
template <bool clipped>
void draw_by_tracks(PixelMemory m, Colour colour, int x1, int y1, int x2, int y2,
                    const TrackView& xs, const TrackView& ys) {
  if constexpr (!clipped)
    if (draw_strokes_as_spans(m, colour, x1, y1, x2, y2, xs, ys)) return;
  draw_tracks<clipped>(colour, xs, ys);
}

// A band longer than its sample times are kept for goes to the literal rendering whole.
template <bool clipped>
void stroke_band(int x1, int y1, int x2, int y2, int w, Colour colour) {
  const int dx = x2 - x1, dy = y2 - y1;
  const float L = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (L == 0.0f) return line<clipped>(x1, y1, x2, y2, colour);
  const SampleTimes* times = sample_times(thick_line_memory, L);
  if (times == nullptr) {
    if constexpr (clipped)
      return literal::draw_thick_line_clipped(x1, y1, x2, y2, w, colour);
    else
      return literal::draw_thick_line(x1, y1, x2, y2, w, colour);
  }
  // ux stays double, uy is single precision; so are the four offsets.
  const double ux = static_cast<double>(dx * w) / L;
  const float uy = static_cast<float>(static_cast<double>(dy * w) / L);
  const AxisKey xa{x1, x2, L, static_cast<float>(cos_left * ux - sin_left * uy),
                   static_cast<float>(cos_right * ux - sin_right * uy)};
  const AxisKey ya{y1, y2, L, static_cast<float>(sin_left * ux + cos_left * uy),
                   static_cast<float>(sin_right * ux + cos_right * uy)};
  const PixelMemory m = lock_screen();
  line<clipped>(x1, y1, x2, y2, colour);
  const TrackView xs = find_track(thick_line_memory, xa, *times, thick_line_memory.x_scratch);
  const TrackView ys = find_track(thick_line_memory, ya, *times, thick_line_memory.y_scratch);
  draw_by_tracks<clipped>(m, colour, x1, y1, x2, y2, xs, ys);
  keep_track(thick_line_memory, xa, xs);
  keep_track(thick_line_memory, ya, ys);
  unlock_screen();
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  if (y1 != y2 && x1 != x2) return literal::draw_line(x1, y1, x2, y2, colour);
  const PixelMemory m = lock_screen();
  if (y1 == y2)
    fill_row(m, y1, std::min(x1, x2), std::max(x1, x2), colour);
  else
    fill_column(m, x1, std::min(y1, y2), std::max(y1, y2), colour);
  unlock_screen();
}

void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour) {
  stroke_band<false>(x1, y1, x2, y2, w, colour);
}

void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour) {
  stroke_band<true>(x1, y1, x2, y2, w, colour);
}
