"""The browser presenter's keys, clicks and swipes, as a student at a laptop or a
tablet gives them: after each sequence the page on the screen is the exported page to
the pixel and the title says where it is, in present.html beside the pages and in the
one-file lesson, of every program and of one, at one and at two device pixels to a CSS
pixel."""

import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser


def tabs_to(program):
    """From the first page of all, Tab once for each program before `program` in the
    registry: the program reached by its name, wherever its line stands."""
    return (Keys.TAB,) * browser.PROGRAMS.index(program)


# Each sequence from the first page of `export all`: the keys, the program and page it
# ends on, and the title there (the report on a program's last page).
SEQUENCES = [
    ((), "census3", 1, "census3 — page 1 of 2"),
    ((Keys.ARROW_RIGHT,), "census3", 2, "census3 — page 2 of 2 — 4"),
    ((Keys.ARROW_RIGHT, Keys.ARROW_RIGHT), "census4", 1, "census4 — page 1 of 2"),
    ((Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_LEFT), "census3", 2, "census3 — page 2 of 2 — 4"),
    ((Keys.ARROW_LEFT,), "census3", 1, "census3 — page 1 of 2"),
    (tabs_to("census5") + (Keys.END,), "census5", 13, "census5 — page 13 of 13 — 728"),
    (tabs_to("census5") + (Keys.END, Keys.HOME), "census5", 1, "census5 — page 1 of 13"),
    (tabs_to("census5") + ("1", "2", Keys.ENTER), "census5", 12, "census5 — page 12 of 13"),
    (tabs_to("census5") + (Keys.SHIFT + Keys.TAB,), "census4", 1, "census4 — page 1 of 2"),
    (tabs_to("gridroutes") + ("5", Keys.ENTER), "gridroutes", 5, "gridroutes — page 5 of 21"),
    # One Tab fewer: the program before allroutes, whose last page's Right crosses over.
    (tabs_to("allroutes")[1:] + (Keys.END, Keys.ARROW_RIGHT), "allroutes", 1, "allroutes — page 1 of 1"),
    (tabs_to("treepath") + (Keys.ARROW_RIGHT,), "treepath", 2, "treepath — page 2 of 2"),
    (tabs_to("counts") + (Keys.ARROW_RIGHT,) * 3, "counts", 3, "counts — page 3 of 3"),  # the last stays
    ((Keys.TAB, Keys.SPACE, Keys.PAGE_DOWN), "census5", 1, "census5 — page 1 of 13"),
    (("9", Keys.ENTER), "census3", 1, "census3 — page 1 of 2 — no page 9: census3 has pages 1 to 2"),
    (tabs_to("census5") + ("1", Keys.ESCAPE, Keys.ENTER), "census5", 2, "census5 — page 2 of 13"),  # number dropped
    (("h", Keys.ARROW_RIGHT), "census3", 1, "census3 — page 1 of 2"),  # the key takes the card away
    (("?", Keys.ARROW_RIGHT, Keys.ARROW_RIGHT), "census3", 2, "census3 — page 2 of 2 — 4"),
]

# The same from the first page of one program's export, `export census5 DIR`, where Tab
# has no program to go to and the last page has no next.
ONE_PROGRAM = [
    ((), "census5", 1, "census5 — page 1 of 13"),
    ((Keys.END, Keys.ARROW_RIGHT), "census5", 13, "census5 — page 13 of 13 — 728"),
    ((Keys.TAB, Keys.ARROW_RIGHT), "census5", 2, "census5 — page 2 of 13"),
    ((Keys.SHIFT + Keys.TAB, "1", "1", Keys.ENTER, Keys.ARROW_LEFT), "census5", 10, "census5 — page 10 of 13"),
]

# Clicks and swipes from the first page: a click or tap at a fraction of the window's
# width (the right half forward, the left half back), a swipe to the left (forward) or
# to the right (back); the program and page it ends on.
GESTURES = [
    ((("click", 0.75),), "census3", 2),
    ((("click", 0.75), ("click", 0.75)), "census4", 1),
    ((("click", 0.75), ("click", 0.75), ("click", 0.25)), "census3", 2),
    ((("click", 0.25),), "census3", 1),
    ((("swipe", -1),), "census3", 2),
    ((("swipe", -1), ("swipe", -1), ("swipe", 1)), "census3", 2),
]
ONE_PROGRAM_GESTURES = [
    ((("click", 0.75), ("click", 0.75)), "census5", 3),
    ((("swipe", -1), ("swipe", 1), ("click", 0.25)), "census5", 1),
]

# A window whose page fills it at a whole factor: 800 × 600 device pixels a factor, the
# caption's column beside it, the page centred.
WIDTH, HEIGHT = 1200, 600


def press(driver, keys):
    chain = ActionChains(driver)
    for key in keys:
        if key.startswith(Keys.SHIFT) and len(key) > 1:
            chain.key_down(Keys.SHIFT).send_keys(key[1:]).key_up(Keys.SHIFT)
        else:
            chain.send_keys(key)
    chain.perform()


def click(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                               {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def swipe(driver, direction):
    """A finger across the middle third of the window, to the right (1) or left (-1)."""
    y, start = HEIGHT // 2, WIDTH // 2 - direction * WIDTH // 6
    for kind, x in (("touchStart", start), ("touchMove", WIDTH // 2), ("touchMove", start + direction * WIDTH // 3)):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [{"x": x, "y": y}]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def gesture(driver, kind, amount):
    if kind == "click":
        click(driver, int(WIDTH * amount), HEIGHT // 2)
    else:
        swipe(driver, amount)


class KeySequences:
    """The tables of sequences and gestures on the documents `documents(self)` names,
    as (kind, address)."""

    sequences = SEQUENCES
    gestures = GESTURES

    def check_sequences(self, kind, address, ratio):
        browser.set_viewport(self.driver, WIDTH, HEIGHT, ratio)
        factor = ratio  # the page fills 1200 × 600 CSS pixels at 800 × 600 of them
        x0, y0 = (WIDTH * ratio - 800 * factor) // 2, (HEIGHT * ratio - 600 * factor) // 2  # centred
        browser.open_presenter(self.driver, address)  # once outside the table: a fault fails fast
        for keys, program, number, title in self.sequences:
            with self.subTest(document=kind, keys=" ".join(browser.key_name(k) for k in keys), ratio=ratio):
                browser.open_presenter(self.driver, address)
                press(self.driver, keys)
                browser.wait_for_title(self.driver, title)
                browser.wait_for_page(self.driver, program, number)
                shot = browser.screenshot(self.driver)
                self.assert_page_shown(shot, self.page(program, number), x0, y0, factor,
                                       "%s-%s-%02d-ratio%d" % (kind, program, number, ratio))

    def test_clicks_and_swipes(self):
        browser.set_viewport(self.driver, WIDTH, HEIGHT, 1)
        for kind, address in self.documents():
            for gestures, program, number in self.gestures:
                with self.subTest(document=kind, gestures=gestures):
                    browser.open_presenter(self.driver, address)
                    for what, amount in gestures:
                        gesture(self.driver, what, amount)
                    browser.wait_for_page(self.driver, program, number)
                    shot = browser.screenshot(self.driver)
                    self.assert_page_shown(shot, self.page(program, number), 200, 0, 1,
                                           "%s-gesture-%s-%02d" % (kind, program, number))

    def test_at_one_device_pixel_a_css_pixel(self):
        for kind, address in self.documents():
            self.check_sequences(kind, address, 1)

    def test_at_two_device_pixels_a_css_pixel(self):
        for kind, address in self.documents():
            self.check_sequences(kind, address, 2)


class InTheFolder(KeySequences, browser.ExportedTest):
    """present.html of `graphsheets export all DIR`."""

    tag = "web-keys-folder"

    def documents(self):
        return [("folder", self.present())]


class InOneFile(KeySequences, browser.ExportedTest):
    """`graphsheets export all lesson.html`, against the folder export's pages."""

    tag = "web-keys-file"

    def documents(self):
        return [("file", self.lesson.as_uri())]


class OfOneProgram(KeySequences, browser.BrowserTest):
    """`export census5 DIR`, its present.html beside the pages, and `export census5
    FILE.html`."""

    tag = "web-keys-one"
    sequences = ONE_PROGRAM
    gestures = ONE_PROGRAM_GESTURES

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = cls.scratch / "census5"
        browser.export(cls.folder, "census5")
        cls.lesson = cls.scratch / "census5.html"
        browser.export(cls.lesson, "census5")
        cls.pages = {}

    def documents(self):
        return [("one-folder", (self.folder / "present.html").as_uri()), ("one-file", self.lesson.as_uri())]

    def page(self, program, number):
        path = self.folder / ("page-%02d.png" % number)
        if path not in self.pages:
            self.pages[path] = browser.png.read_png(path)
        return self.pages[path]


if __name__ == "__main__":
    unittest.main()
