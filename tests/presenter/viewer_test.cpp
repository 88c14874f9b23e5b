// The window back end on real SDL surfaces (SDL's dummy video driver): pictures painted
// from their colours, the nearest-neighbour copy at every factor with its border, the
// key card over a copy of the page, full screen (whole pixels, and filling the screen
// with the caption) and back, and keys as SDL reports them.
#include "kit/desktop.h"
#include "kit/harness.h"
#include "presenter/key_reading.h"
#include "presenter/surfaces.h"
#include "presenter/viewer.h"
#include "presenter/keys.h"
#include "presenter/navigation.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr Uint32 red_mask = 0xff0000, green_mask = 0xff00, blue_mask = 0xff;

struct Picture {
  std::vector<std::uint32_t> palette{0xffffff, 0x000000, 0xff0000, 0x0000fa, 0x123456};
  std::vector<std::uint8_t> indices;
  Picture() : indices(static_cast<std::size_t>(screen_width) * screen_height) {
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x)
        indices[y * screen_width + x] = static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 5);
  }
  IndexedPicture view() const { return {palette, indices}; }
  std::uint32_t rgb(int x, int y) const { return palette[indices[y * screen_width + x]]; }
};

std::uint32_t rgb_at(SDL_Surface* s, int x, int y) {
  const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

SDL_Surface* make_surface(int w, int h, bool bgr = false) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, bgr ? blue_mask : red_mask, green_mask,
                              bgr ? red_mask : blue_mask, 0);
}

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

// Every pixel of `to` either the picture's pixel at (x − left) / factor or the border.
::testing::AssertionResult shows_scaled(SDL_Surface* to, const Picture& picture, int factor) {
  const int left = (to->w - screen_width * factor) / 2, top = (to->h - screen_height * factor) / 2;
  for (int y = 0; y < to->h; ++y)
    for (int x = 0; x < to->w; ++x) {
      const bool inside = x >= left && x < left + screen_width * factor && y >= top &&
                          y < top + screen_height * factor;
      const std::uint32_t want = inside ? picture.rgb((x - left) / factor, (y - top) / factor) : border_rgb;
      if (rgb_at(to, x, y) != want)
        return ::testing::AssertionFailure()
               << "at factor " << factor << " on " << to->w << "x" << to->h << ", pixel (" << x
               << ", " << y << ") is " << std::hex << rgb_at(to, x, y) << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

TEST(FittingFactor, TheLargestWholeFactorThatFits) {
  const struct {
    int w, h, factor;
  } cases[] = {{800, 600, 1},   {1599, 1199, 1}, {1600, 1200, 2}, {1920, 1080, 1}, {1920, 1200, 2},
               {2560, 1440, 2}, {3200, 2400, 4}, {3840, 2160, 3}, {7680, 4320, 7}, {640, 480, 1}};
  for (const auto& c : cases) EXPECT_EQ(fitting_factor(c.w, c.h), c.factor) << c.w << "x" << c.h;
}

TEST_F(Surfaces, PaintPictureGivesEachPixelItsColour) {
  const Picture picture;
  for (bool bgr : {false, true}) {
    SDL_Surface* canvas = make_surface(screen_width, screen_height, bgr);
    paint_picture(canvas, picture.view());
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x)
        ASSERT_EQ(rgb_at(canvas, x, y), picture.rgb(x, y)) << x << ", " << y << (bgr ? " BGR" : "");
    SDL_FreeSurface(canvas);
  }
}

TEST_F(Surfaces, CopyScaledMakesSharpSquaresCentredOnTheBorder) {
  const Picture picture;
  const struct {
    int w, h, factor;
  } cases[] = {{800, 600, 1},  {1600, 1200, 2}, {1920, 1080, 1}, {2000, 1300, 2},
               {2403, 1801, 3}, {3200, 2400, 4}, {1000, 700, 1}};
  for (bool bgr : {false, true}) {
    SDL_Surface* canvas = make_surface(screen_width, screen_height, bgr);
    paint_picture(canvas, picture.view());
    for (const auto& c : cases) {
      SDL_Surface* to = make_surface(c.w, c.h, bgr);
      SDL_FillRect(to, nullptr, SDL_MapRGB(to->format, 1, 2, 3));  // nothing may be left of it
      copy_scaled(canvas, to, c.factor);
      EXPECT_TRUE(shows_scaled(to, picture, c.factor));
      SDL_FreeSurface(to);
    }
    SDL_FreeSurface(canvas);
  }
}

// A surface whose rows are longer than its width: the copy keeps to each row.
TEST_F(Surfaces, CopyScaledFollowsThePitch) {
  const Picture picture;
  SDL_Surface* canvas = make_surface(screen_width, screen_height);
  paint_picture(canvas, picture.view());
  constexpr int w = 1700, h = 1250, pitch_words = w + 37;
  for (int factor : {1, 2}) {  // 1 copies whole rows
    std::vector<Uint32> memory(static_cast<std::size_t>(pitch_words) * h, 0xdeadbeef);
    SDL_Surface* to = SDL_CreateRGBSurfaceFrom(memory.data(), w, h, 32, pitch_words * 4, red_mask,
                                               green_mask, blue_mask, 0);
    copy_scaled(canvas, to, factor);
    EXPECT_TRUE(shows_scaled(to, picture, factor));
    for (int y = 0; y < h; ++y)
      for (int x = w; x < pitch_words; ++x)
        ASSERT_EQ(memory[y * pitch_words + x], 0xdeadbeefu)
            << "past the end of row " << y << " at factor " << factor;
    SDL_FreeSurface(to);
  }
  SDL_FreeSurface(canvas);
}

struct Box {
  int left = screen_width, top = screen_height, right = -1, bottom = -1;
};

// Where `canvas` differs from the picture.
Box changed_box(SDL_Surface* canvas, const Picture& picture) {
  Box b;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x)
      if (rgb_at(canvas, x, y) != picture.rgb(x, y))
        b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.top = std::min(b.top, y),
        b.bottom = std::max(b.bottom, y);
  return b;
}

TEST_F(Surfaces, KeyCardIsACentredFramedBoxOfBlackText) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont("times.ttf", 17);
  ASSERT_NE(font, nullptr) << "times.ttf in the working directory: " << TTF_GetError();
  const Picture picture;
  // The presenter's two cards, and the view of a search's.
  for (const std::span<const KeyCardLine> card : {key_card(false), key_card(true), watch_key_card()}) {
    SDL_Surface* canvas = make_surface(screen_width, screen_height);
    paint_picture(canvas, picture.view());
    ASSERT_TRUE(draw_key_card(canvas, font, card));
    const Box b = changed_box(canvas, picture);
    ASSERT_GE(b.right, 0) << "the card changed nothing";
    EXPECT_LE(std::abs(b.left - (screen_width - 1 - b.right)), 1) << "not centred across";
    EXPECT_LE(std::abs(b.top - (screen_height - 1 - b.bottom)), 1) << "not centred down";
    EXPECT_GT(b.right - b.left, 300);
    // A frame all round; inside it paper and black ink, nothing of the page.
    int ink = 0;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) {
        const bool edge = x < b.left + 2 || x > b.right - 2 || y < b.top + 2 || y > b.bottom - 2;
        const std::uint32_t c = rgb_at(canvas, x, y);
        if (edge) {
          ASSERT_EQ(c, 0x404040u) << x << ", " << y;
        }
        ink += c == 0;
      }
    EXPECT_GT(ink, 800) << "too little text";
    SDL_FreeSurface(canvas);
  }
  // A card larger than the page is not drawn at all.
  const std::string long_keys(400, 'W');
  const std::array<KeyCardLine, 1> too_wide = {{{"Everything", long_keys.c_str()}}};
  SDL_Surface* canvas = make_surface(screen_width, screen_height);
  paint_picture(canvas, picture.view());
  EXPECT_FALSE(draw_key_card(canvas, font, too_wide));
  EXPECT_LT(changed_box(canvas, picture).right, 0);
  SDL_FreeSurface(canvas);
  TTF_CloseFont(font);
  TTF_Quit();
}

// The picture `video` shows, scaled back to 800 × 600 from `factor`, in the middle.
std::vector<std::uint32_t> scaled_back(SDL_Surface* video, int factor) {
  const int left = (video->w - screen_width * factor) / 2, top = (video->h - screen_height * factor) / 2;
  std::vector<std::uint32_t> rgb;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) rgb.push_back(rgb_at(video, left + x * factor, top + y * factor));
  return rgb;
}

std::vector<std::uint32_t> rgb_of(const Picture& picture) {
  std::vector<std::uint32_t> rgb;
  for (std::uint8_t i : picture.indices) rgb.push_back(picture.palette[i]);
  return rgb;
}

// The screen as `layout` has it: the picture in the page's place, enlarged at its whole
// factor or else sharp then smooth, the caption's margin the border with or without
// ink, the border elsewhere.
::testing::AssertionResult shows_filled(SDL_Surface* video, const Picture& picture,
                                        const ScreenLayout& layout, bool inked) {
  const std::vector<std::uint32_t> from = rgb_of(picture);
  const Area& p = layout.page;
  std::vector<std::uint32_t> page(static_cast<std::size_t>(p.width) * p.height);
  scale_smoothly(from.data(), screen_width, screen_width, screen_height, page.data(), p.width,
                 p.width, p.height);
  const Area& c = layout.caption;
  int ink = 0;
  for (int y = 0; y < video->h; ++y)
    for (int x = 0; x < video->w; ++x) {
      const std::uint32_t seen = rgb_at(video, x, y);
      const bool on_page = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
      const bool on_caption = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
      const std::uint32_t want =
          !on_page            ? border_rgb
          : layout.factor > 0 ? picture.rgb((x - p.x) / layout.factor, (y - p.y) / layout.factor)
                              : page[static_cast<std::size_t>(y - p.y) * p.width + (x - p.x)];
      ink += on_caption && seen != border_rgb;
      if (seen != want && !on_caption)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                             << seen << ", not " << want;
    }
  if ((ink > 0) != inked)
    return ::testing::AssertionFailure() << ink << " pixels of ink in the caption's margin";
  return ::testing::AssertionSuccess();
}

// Each screen as its layout has it, centred or not, whole factor or not, with and
// without the caption, the surface cleared to another colour first.
TEST_F(Surfaces, DrawScreenPutsThePageWhereItsLayoutSays) {
  ASSERT_EQ(TTF_Init(), 0);
  const Picture picture;
  SDL_Surface* canvas = make_surface(screen_width, screen_height);
  paint_picture(canvas, picture.view());
  const struct {
    int w, h;
    bool whole;
  } cases[] = {{1600, 1200, true}, {1920, 1080, false}, {1024, 768, false},
               {1920, 1200, false}, {1024, 768, true}, {1366, 768, false}};
  for (const auto& c : cases) {
    const ScreenLayout layout = lay_out_screen(c.w, c.h, c.whole, true);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at factor " +
                 std::to_string(layout.factor) + ", page at " + std::to_string(layout.page.y));
    TTF_Font* font = TTF_OpenFont("times.ttf", layout.text_size);
    ASSERT_NE(font, nullptr);
    SDL_Surface* screen = make_surface(c.w, c.h);
    const std::vector<std::string> caption = {"census5", "page 1 of 13"};
    for (bool with_caption : {true, false}) {
      SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
      draw_screen(canvas, screen, layout, with_caption ? caption : std::vector<std::string>{}, font);
      EXPECT_TRUE(shows_filled(screen, picture, layout, with_caption));
    }
    SDL_FreeSurface(screen);
    TTF_CloseFont(font);
  }
  EXPECT_EQ(lay_out_screen(1600, 1200, true, true).page.y, 261) << "a case not centred";
  SDL_FreeSurface(canvas);
  TTF_Quit();
}

// Through the window itself, on SDL's dummy driver: the card comes and goes and the
// page under it is as it was; full screen fills the dummy display and comes back.
TEST(Viewer, ShowsTheCardOverACopyAndGoesFullScreenAndBack) {
  const Picture picture;
  const std::vector<std::uint8_t> indices_before = picture.indices;
  std::string error;
  allow_unseen_windows();  // the dummy driver's window is this test's to see
  ASSERT_TRUE(open_viewer(2, "test — page 1 of 1", error, {})) << error;
  ASSERT_TRUE(card_font_ready());
  SDL_Surface* video = SDL_GetVideoSurface();
  ASSERT_EQ(video->w, 1600);
  ASSERT_EQ(video->h, 1200);
  show_picture(picture.view(), key_card(true));
  EXPECT_FALSE(static_cast<bool>(shows_scaled(SDL_GetVideoSurface(), picture, 2)))
      << "the card is not on the window";
  EXPECT_NE(scaled_back(SDL_GetVideoSurface(), 2), rgb_of(picture));
  show_picture(picture.view(), {});
  EXPECT_TRUE(shows_scaled(SDL_GetVideoSurface(), picture, 2));
  EXPECT_EQ(picture.indices, indices_before);

  ASSERT_TRUE(set_full_screen(true, error)) << error;
  video = SDL_GetVideoSurface();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  EXPECT_TRUE((video->flags & SDL_FULLSCREEN) != 0);
  EXPECT_EQ(video->w, info->current_w);
  // Whole pixels only, no caption: the page at the largest whole factor, as the window has it.
  ViewerFrame view{picture.view(), {}, {}, true, true};
  show_view(view);
  EXPECT_TRUE(shows_scaled(video, picture, fitting_factor(video->w, video->h)));
  // Filling the screen, with the caption: the page enlarged sharp then smooth where the
  // layout puts it, the caption's ink in its margin, the border everywhere else.
  view.whole_pixels = false;
  view.caption = {"test", "page 1 of 1"};
  show_view(view);
  const ScreenLayout layout = lay_out_screen(video->w, video->h, false, true);
  EXPECT_TRUE(shows_filled(video, picture, layout, true));
  view.caption.clear();  // its time up: only the margin drawn again, all border now
  show_view(view);
  EXPECT_TRUE(shows_filled(video, picture, layout, false));
  ASSERT_TRUE(set_full_screen(false, error)) << error;
  video = SDL_GetVideoSurface();
  EXPECT_EQ(video->w, 1600);
  EXPECT_TRUE((video->flags & SDL_FULLSCREEN) == 0);
  EXPECT_TRUE(shows_scaled(video, picture, 2));
  close_viewer();
}

TEST(ReadKey, SdlKeysAsThePresenterReadsThem) {
  const struct {
    int symbol, modifiers;
    std::uint16_t unicode;
    const char* name;
    char character;
    bool modifier, shift, control, shortcut;
  } cases[] = {
      {SDLK_RIGHT, 0, 0, "right", 0, false, false, false, false},
      {SDLK_PAGEDOWN, KMOD_NUM, 0, "page down", 0, false, false, false, false},
      {SDLK_RETURN, 0, 13, "return", 0, false, false, false, false},
      {SDLK_KP_ENTER, 0, 13, "enter", 0, false, false, false, false},
      {SDLK_SPACE, 0, ' ', "space", 0, false, false, false, false},
      {SDLK_TAB, KMOD_LSHIFT, 9, "tab", 0, false, true, false, false},
      {SDLK_TAB, KMOD_LALT, 9, "tab", 0, false, false, false, true},
      {SDLK_n, 0, 'n', "n", 'n', false, false, false, false},
      {SDLK_n, KMOD_RSHIFT, 'N', "n", 'n', false, true, false, false},
      {SDLK_n, KMOD_CAPS, 'N', "n", 'n', false, false, false, false},
      {SDLK_SLASH, KMOD_LSHIFT, '?', "/", '?', false, true, false, false},
      {SDLK_SLASH, KMOD_LSHIFT, 0, "/", '?', false, true, false, false},
      {SDLK_MINUS, KMOD_LSHIFT, '?', "-", '?', false, true, false, false},  // a French keyboard
      {SDLK_7, 0, '7', "7", '7', false, false, false, false},
      {SDLK_KP3, KMOD_NUM, '3', "[3]", '3', false, false, false, false},
      {SDLK_c, KMOD_LCTRL, 3, "c", 'c', false, false, true, true},
      {SDLK_LSHIFT, KMOD_LSHIFT, 0, "left shift", 0, true, true, false, false},
      {SDLK_LALT, KMOD_LALT, 0, "left alt", 0, true, false, false, true},
      {SDLK_LSUPER, 0, 0, "left super", 0, true, false, false, false},
      {SDLK_RCTRL, KMOD_RCTRL, 0, "right ctrl", 0, true, false, true, true},
      {SDLK_F5, 0, 0, "f5", 0, false, false, false, false},
      {SDLK_F11, 0, 0, "f11", 0, false, false, false, false},
  };
  for (const auto& c : cases) {
    const Input input = read_key(c.symbol, c.modifiers, c.unicode);
    SCOPED_TRACE(SDL_GetKeyName(static_cast<SDLKey>(c.symbol)));
    EXPECT_EQ(input.kind, InputKind::key);
    EXPECT_EQ(input.name, c.name);
    EXPECT_EQ(input.character, c.character);
    EXPECT_EQ(input.modifier, c.modifier);
    EXPECT_EQ(input.shift, c.shift);
    EXPECT_EQ(input.control, c.control);
    EXPECT_EQ(input.shortcut, c.shortcut);
  }
}

// Every key of the table by a name SDL gives a key, so that a press of it can match.
TEST(ReadKey, EveryKeyOfTheTableIsOneSdlNames) {
  std::set<std::string> named;
  for (int symbol = SDLK_FIRST; symbol < SDLK_LAST; ++symbol)
    named.insert(SDL_GetKeyName(static_cast<SDLKey>(symbol)));
  for (const KeyRow& row : key_rows())
    for (const Key& key : row.keys)
      if (key.kind == InputKind::key && std::strlen(key.name) > 1) {
        EXPECT_TRUE(named.contains(key.name)) << "SDL names no key \"" << key.name << "\"";
      }
}

}  // namespace
