"""The browser presenter's keys, clicks and swipes, as a student at a laptop or a
tablet gives them: after each sequence the page on the screen is the exported page to
the pixel and the title says where it is, in present.html beside the pages and in the
one-file lesson, of every program and of one, at one and at two device pixels to a CSS
pixel."""

import json
import re
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser

# The table of key sequences the presenter's step is held to (tests/presenter/
# controls_test.cpp), in the browser's names for the keys: each from the first page of
# `export all` or of `export census5 DIR` (where Tab has no program to go to and the
# last page has no next), with the program and page it ends on, whether the key card is
# up, and the title there. Where the window quits (Q, Escape), a page, which cannot
# close its tab, stays as it was.
KEY_CASES = json.loads((browser.HERE / "key_cases.json").read_text(encoding="utf-8"))


def selenium_key(name):
    """A key by the browser's name (KeyboardEvent.key, "Shift+" before it for Shift held),
    as selenium sends it."""
    if name.startswith("Shift+"):
        return Keys.SHIFT + selenium_key(name[len("Shift+"):])
    if len(name) == 1:
        return Keys.SPACE if name == " " else name
    return getattr(Keys, re.sub(r"(?<!^)(?=[A-Z])", "_", name).upper())  # ArrowRight: ARROW_RIGHT


def selenium_keys(name):
    """The keys a case's key stands for: "Tab*NAME" Tab once for each program before NAME
    in the registry, else the key itself."""
    if name.startswith("Tab*"):
        return (Keys.TAB,) * browser.PROGRAMS.index(name[len("Tab*"):])
    return (selenium_key(name),)


def sequences_of(deck):
    return [(sum((selenium_keys(k) for k in case["keys"]), ()),) + tuple(case["shown"].split("/")) +
            (case["title"], case["card"]) for case in KEY_CASES if case["deck"] == deck]


SEQUENCES = sequences_of("all")
ONE_PROGRAM = sequences_of("census5")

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


def point(driver, name):
    """A mouse input of the document's rows at the middle of the window: "click",
    "contextmenu" (the right button), "wheeldown", "wheelup"."""
    x, y = WIDTH * 3 // 4, HEIGHT // 2
    if name == "click":
        click(driver, x, y)
    elif name == "contextmenu":
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                   {"type": kind, "x": x, "y": y, "button": "right", "clickCount": 1})
    else:
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                               "deltaX": 0, "deltaY": 120 if name == "wheeldown" else -120})


def gesture(driver, kind, amount):
    if kind == "click":
        click(driver, int(WIDTH * amount), HEIGHT // 2)
    else:
        swipe(driver, amount)


def card_shown(driver):
    return driver.execute_script("return !document.getElementById('card').hidden")


class KeySequences:
    """The tables of sequences and gestures on the documents `documents(self)` names,
    as (kind, address)."""

    sequences = SEQUENCES
    gestures = GESTURES
    ratios = (1, 2)  # device pixels to a CSS pixel

    def check_sequences(self, kind, address, ratio):
        browser.set_viewport(self.driver, WIDTH, HEIGHT, ratio)
        factor = ratio  # the page fills 1200 × 600 CSS pixels at 800 × 600 of them
        x0, y0 = (WIDTH * ratio - 800 * factor) // 2, (HEIGHT * ratio - 600 * factor) // 2  # centred
        browser.open_presenter(self.driver, address)  # once outside the table: a fault fails fast
        for keys, program, number, title, card in self.sequences:
            number = int(number)
            with self.subTest(document=kind, keys=" ".join(browser.key_name(k) for k in keys), ratio=ratio):
                browser.open_presenter(self.driver, address)
                press(self.driver, keys)
                browser.wait_for_title(self.driver, title)
                browser.wait_for_page(self.driver, program, number)
                self.assertEqual(card_shown(self.driver), card)
                if card:
                    continue  # over the page
                shot = browser.screenshot(self.driver)
                self.assert_page_shown(shot, self.page(program, number), x0, y0, factor,
                                       "%s-%s-%02d-ratio%d" % (kind, program, number, ratio))

    def test_clicks_and_swipes(self):
        if not self.gestures:
            self.skipTest("the gestures are the class's at one device pixel a CSS pixel")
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

    def test_key_sequences(self):
        for ratio in self.ratios:
            for kind, address in self.documents():
                self.check_sequences(kind, address, ratio)


class InTheFolder(KeySequences, browser.ExportedTest):
    """present.html of `graphsheets export all DIR`."""

    tag = "web-keys-folder"
    ratios = (1,)

    def documents(self):
        return [("folder", self.present())]


class InTheFolderAtTwo(InTheFolder):
    """The same at two device pixels to a CSS pixel: a test of its own, within the time
    a test has."""

    tag = "web-keys-folder-2"
    ratios = (2,)
    gestures = ()


class InOneFile(KeySequences, browser.ExportedTest):
    """`graphsheets export all lesson.html`, against the folder export's pages."""

    tag = "web-keys-file"
    ratios = (1,)

    def documents(self):
        return [("file", self.lesson.as_uri())]


class InOneFileAtTwo(InOneFile):
    """The same at two device pixels to a CSS pixel."""

    tag = "web-keys-file-2"
    ratios = (2,)
    gestures = ()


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


class CardUp(browser.ExportedTest):
    """With the key card up, every key and mouse input of the document's table, Q and a
    key of none only take the card away, as in the window's presenter and view of a
    search (tests/watch/play_test.cpp): the page and the title stay."""

    tag = "web-card"

    def test_every_key_only_takes_the_card_away(self):
        browser.set_viewport(self.driver, WIDTH, HEIGHT, 1)
        browser.open_presenter(self.driver, self.present() + "#census5/3")
        rows = self.driver.execute_script("return JSON.parse(document.getElementById('deck').textContent).keys")
        names = [("Shift+" if shift else "") + name for row in rows for name, shift in row["keys"]]
        pointer = [name for row in rows for name in row["pointer"]]
        title = self.driver.title
        for name in list(dict.fromkeys(names + ["q", "x"])) + pointer:
            with self.subTest(key=name):
                press(self.driver, ("h",))
                browser.wait_for(self.driver, "return !document.getElementById('card').hidden", "the card")
                if name in pointer:
                    point(self.driver, name)
                else:
                    press(self.driver, (selenium_key(name),))
                browser.wait_for(self.driver, "return document.getElementById('card').hidden", "the card to go")
                self.assertEqual(self.driver.title, title)
                browser.wait_for_page(self.driver, "census5", 3)


if __name__ == "__main__":
    unittest.main()
