"""Where the browser presenter puts the page on windows of any size, as the native
presenter's full screen does: filled, or (Z) at whole pixels only; the caption in the
margin and I keeping it off; F and Escape in and out of the browser's full screen; and
the page's own layout function against the native presenter's table."""

import json
import subprocess
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser

# A window (CSS pixels, device pixels to each), Z or not, and where the page goes in
# device pixels with its whole factor (None: enlarged or reduced by a fraction).
CASES = [
    # Whole pixels: the largest whole factor, each page pixel a square of device pixels.
    (1700, 1300, 1, True, (50, 8, 1600, 1200), 2),
    (850, 650, 2, True, (50, 8, 1600, 1200), 2),
    (1200, 600, 1, True, (200, 0, 800, 600), 1),
    (1200, 600, 2, True, (400, 0, 1600, 1200), 2),
    # Filling the window: 1,440 pixels wide on a 1920 × 1080 projector, the caption beside.
    (1920, 1080, 1, False, (240, 0, 1440, 1080), None),
    (960, 540, 2, False, (240, 0, 1440, 1080), None),
]

PROGRAM, NUMBER = "gridroutes", 5

# Key sequences in and out of full screen (the browser's Fullscreen API): F toggles it,
# Escape leaves it, and neither turns the page.
FULL_SCREEN = [("f",), ("f", Keys.ESCAPE), ("f", "f"), ("f", Keys.ESCAPE, "F"), (Keys.ESCAPE,)]


def toggle_whole_pixels(driver):
    ActionChains(driver).send_keys("z").perform()


class Screens(browser.ExportedTest):
    tag = "web-screens"

    def show(self, width, height, ratio, whole_pixels):
        browser.set_viewport(self.driver, width, height, ratio)
        browser.open_presenter(self.driver, "%s#%s/%d" % (self.present(), PROGRAM, NUMBER))
        if whole_pixels:
            toggle_whole_pixels(self.driver)
        browser.wait_for_page(self.driver, PROGRAM, NUMBER)

    def test_the_page_where_the_native_presenter_puts_it(self):
        for width, height, ratio, whole, place, factor in CASES:
            with self.subTest(window="%d × %d at %d" % (width, height, ratio), whole_pixels=whole):
                self.show(width, height, ratio, whole)
                self.assertEqual(tuple(browser.page_rect(self.driver)), place)
                shot = browser.screenshot(self.driver)
                x, y, w, h = place
                right = [shot.rgb(sx, sy) for sx in range(x + w, shot.width) for sy in range(0, shot.height, 7)]
                self.assertEqual(set(right) - {browser.BORDER}, set(), "the margin right of the page")
                if factor is not None:
                    self.assert_page_shown(shot, self.page(PROGRAM, NUMBER), x, y, factor,
                                           "screen-%dx%d-ratio%d" % (width, height, ratio))

    def test_f_and_escape_take_the_page_into_full_screen_and_out(self):
        for keys in FULL_SCREEN:
            with self.subTest(keys=keys):
                self.show(1200, 600, 1, False)
                full = False
                for key in keys:
                    ActionChains(self.driver).send_keys(key).perform()
                    full = key != Keys.ESCAPE and not full
                    browser.wait_for(self.driver, "return (document.fullscreenElement !== null) === arguments[0]",
                                     "full screen %s" % ("on" if full else "off"), full)
                browser.wait_for_page(self.driver, PROGRAM, NUMBER)

    def test_filling_enlarges_as_the_window_does_sharp_then_smooth(self):
        """Within a few levels of the native presenter's frame: the browser's own smoothing
        is not the window's to the bit, but a page enlarged without the sharp step, or
        not smoothed at all, is far from it."""
        native = self.scratch / "native.png"
        frame = [str(browser.BIN_DIR / "presenter-frame"), PROGRAM, str(NUMBER), "1920x1080", str(native)]
        made = subprocess.run(frame, capture_output=True, text=True, cwd=str(browser.RUN_DIR))
        self.assertEqual(made.returncode, 0, made.stderr)
        window = browser.png.read_png(native)
        self.show(1920, 1080, 1, False)
        shot = browser.screenshot(self.driver)
        worst, total = 0, 0
        for y in range(1080):
            ours, theirs = shot.rows[y][3 * 240:3 * 1680], window.rows[y][3 * 240:3 * 1680]
            differences = [abs(a - b) for a, b in zip(ours, theirs)]
            worst, total = max(worst, max(differences)), total + sum(differences)
        mean = total / (1440 * 1080 * 3)
        self.assertLessEqual(worst, 32, "a channel %d levels from the window's" % worst)
        self.assertLessEqual(mean, 2.0, "%.2f levels from the window's on average" % mean)

    def test_the_caption_in_the_margin_and_i_keeping_it_off(self):
        self.show(1200, 600, 1, False)
        page = self.page(PROGRAM, NUMBER)

        def margin_inks(shot):
            return any(shot.rgb(x, y) != browser.BORDER for y in range(shot.height) for x in range(200))

        shot = browser.screenshot(self.driver)
        self.assertTrue(margin_inks(shot), "no caption in the margin")
        self.assert_page_shown(shot, page, 200, 0, 1, "caption-on")
        ActionChains(self.driver).send_keys("i").perform()  # kept on, the first, to kept off
        browser.wait_for_page(self.driver, PROGRAM, NUMBER)
        shot = browser.screenshot(self.driver)
        self.assertFalse(margin_inks(shot), "a caption kept off is still in the margin")
        self.assert_page_shown(shot, page, 200, 0, 1, "caption-off")

    def test_whole_pixels_shrink_the_page_only_where_factor_one_does_not_fit(self):
        self.show(640, 480, 1, True)
        x, y, w, h = browser.page_rect(self.driver)
        self.assertTrue(x >= 0 and y >= 0 and x + w <= 640 and y + h <= 480, (x, y, w, h))
        self.assertAlmostEqual(w * 3, h * 4, delta=3)
        self.assertGreaterEqual(w, 584, "smaller than filling the window would show it")


class Layout(browser.ExportedTest):
    """The page's layout function over the native presenter's own table of cases."""

    tag = "web-layout"

    def test_the_layout_function_agrees_with_the_native_presenter(self):
        cases = json.loads((browser.HERE / "layout_cases.json").read_text())
        self.assertGreater(len(cases), 10)
        browser.open_presenter(self.driver, self.present())
        for case in cases:
            with self.subTest(screen=case["screen"], whole=case["whole"], caption=case["caption"]):
                self.assertEqual(browser.lay_out(self.driver, case), case["expect"])


if __name__ == "__main__":
    unittest.main()
