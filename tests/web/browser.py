"""What the browser tests share: Debian's chromium, headless, driven through
chromium-driver; the viewport and device pixel ratio set exactly; screenshots read back
in device pixels; exports made with the built front end into a scratch folder; and
pages compared pixel for pixel, a failure naming the first differing pixel and leaving
the screenshot and a diff image in the scratch folder."""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys

import png

HERE = Path(__file__).resolve().parent
SOURCE_DIR = Path(os.environ.get("GRAPHSHEETS_SOURCE_DIR", HERE.parent.parent))
BIN_DIR = Path(os.environ.get("GRAPHSHEETS_BIN_DIR", SOURCE_DIR / "build" / "bin"))
RUN_DIR = BIN_DIR.parent / "run"  # where times.ttf is, for the tools that draw text
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
BORDER = (0x20, 0x20, 0x20)  # the dark grey round the page
WAIT_LIMIT = 20.0  # seconds; only a hang takes this long
# The programs' names in the registry's order, as every deck of all has them.
PROGRAMS = re.findall(r'^GRAPHSHEETS_PROGRAM\("([^"]+)"',
                      (SOURCE_DIR / "programs" / "registry.def").read_text(), re.MULTILINE)


def make_scratch(tag):
    base = os.environ.get("TMPDIR", "")
    return Path(tempfile.mkdtemp(prefix="graphsheets-%s-" % tag, dir=base if base.startswith("/") else "/tmp"))


def export(target, *programs):
    """`graphsheets export PROGRAM|all TARGET`, as a teacher runs it; its report on stdout."""
    command = [str(BIN_DIR / "graphsheets"), "export", *(programs or ("all",)), str(target)]
    r = subprocess.run(command, capture_output=True, text=True, cwd=str(target.parent))
    if r.returncode != 0:
        raise AssertionError("%s failed (%d): %s" % (" ".join(command), r.returncode, r.stderr))
    return r.stdout


def start_browser(scratch):
    """A headless chromium of its own, with a fresh profile in the scratch folder, that
    logs every request and console message."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    profile = scratch / "profile"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--force-color-profile=srgb", "--hide-scrollbars", "--user-data-dir=%s" % profile):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def set_viewport(driver, width, height, ratio):
    """A window of `width` × `height` CSS pixels, `ratio` device pixels to each."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})


def wait_for(driver, script, what, *arguments):
    """Polls `script` until it returns something true, and returns that."""
    give_up = time.monotonic() + WAIT_LIMIT
    while True:
        value = driver.execute_script(script, *arguments)
        if value:
            return value
        if time.monotonic() > give_up:
            raise AssertionError("waited %.0f s for %s" % (WAIT_LIMIT, what))
        time.sleep(0.02)


def wait_for_title(driver, title):
    try:
        wait_for(driver, "return document.title === arguments[0]", "the title", title)
    except AssertionError:
        raise AssertionError("the title is %r, not %r" % (driver.title, title)) from None


# The canvas the page is drawn on.
FIND_PAGE = "const page = document.getElementById('page');"


def open_presenter(driver, address):
    """Opens the presenter at `address` and waits for its first page to be shown."""
    driver.get("about:blank")  # a new document, even where only the address's #… differs
    driver.get(address)
    wait_for(driver, "return document.documentElement.dataset.shown", "the first page to be shown")


def wait_for_page(driver, program, number):
    """Waits for PROGRAM's page NUMBER to be on the screen."""
    wanted = "%s/%d" % (program, number)
    try:
        wait_for(driver, "return document.documentElement.dataset.shown === arguments[0]", wanted, wanted)
    except AssertionError:
        raise AssertionError("the page shown is %r, not %r" % (
            driver.execute_script("return document.documentElement.dataset.shown"), wanted)) from None
    driver.execute_async_script(  # drawn with the mark; two frames later, on the screen
        "const done = arguments[arguments.length - 1];"
        "requestAnimationFrame(() => requestAnimationFrame(() => done(true)));")


def page_rect(driver):
    """Where the page is, in device pixels: x, y, width, height."""
    return driver.execute_script(FIND_PAGE + """
      const r = page.getBoundingClientRect(), k = devicePixelRatio;
      return [r.x * k, r.y * k, r.width * k, r.height * k];""")


KEY_NAMES = {value: name for name, value in vars(Keys).items() if isinstance(value, str) and name.isupper()}


def key_name(key):
    """A key as the test's table writes it: SHIFT+TAB, END, 5."""
    return "+".join(KEY_NAMES.get(k, k) for k in key) if len(key) > 1 and key[0] in KEY_NAMES else KEY_NAMES.get(key, key)


def screenshot(driver):
    """The viewport, in device pixels."""
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "optimizeForSpeed": True})
    return png.decode_png(base64.b64decode(shot["data"]))


def enlarge_row(row, factor):
    if factor == 1:
        return row
    return b"".join(row[i:i + 3] * factor for i in range(0, len(row), 3))


def first_difference(shot, page, x0, y0, factor):
    """The first page pixel (x, y) whose factor × factor square at (x0, y0) in the
    screenshot is not its colour throughout, or None."""
    if x0 < 0 or y0 < 0 or x0 + page.width * factor > shot.width or y0 + page.height * factor > shot.height:
        return (0, 0)
    for y in range(page.height):
        wanted = enlarge_row(page.rows[y], factor)
        for dy in range(factor):
            got = shot.rows[y0 + y * factor + dy][3 * x0:3 * x0 + len(wanted)]
            if got != wanted:
                at = next(i for i in range(len(got)) if got[i] != wanted[i]) // 3
                return (at // factor, y)
    return None


def diff_image(shot, page, x0, y0, factor):
    """The screenshot, each pixel of the page's place that differs in red, the rest dimmed."""
    rows = []
    for sy in range(shot.height):
        row = bytearray(b // 3 for b in shot.rows[sy])
        y = (sy - y0) // factor
        if 0 <= y < page.height and sy >= y0:
            wanted = enlarge_row(page.rows[y], factor)
            got = shot.rows[sy][3 * x0:3 * x0 + len(wanted)]
            for i in range(0, min(len(got), len(wanted)), 3):
                if got[i:i + 3] != wanted[i:i + 3]:
                    row[3 * x0 + i:3 * x0 + i + 3] = b"\xff\x00\x00"
        rows.append(bytes(row))
    return png.Image(shot.width, shot.height, rows)


class BrowserTest(unittest.TestCase):
    """One browser and one scratch folder for a test class. The scratch folder is kept
    when a test failed, for the screenshots and diffs it holds, and said where."""

    tag = "web"

    @classmethod
    def setUpClass(cls):
        # Undone in reverse, also when the rest of a subclass's setting up fails.
        cls.scratch = make_scratch(cls.tag)
        cls.failed = False
        cls.addClassCleanup(cls.leave_scratch)
        cls.driver = start_browser(cls.scratch)
        cls.addClassCleanup(cls.driver.quit)

    @classmethod
    def leave_scratch(cls):
        if cls.failed:
            print("the screenshots and diffs are in %s" % cls.scratch)
        else:
            shutil.rmtree(cls.scratch, ignore_errors=True)

    def run(self, result=None):
        faults = (lambda: len(result.failures) + len(result.errors)) if result is not None else None
        before = faults() if faults else 0
        result = super().run(result)
        if faults and faults() > before:
            type(self).failed = True
        return result

    def assert_page_shown(self, shot, page, x0, y0, factor, name):
        """The page's pixels at (x0, y0) in the screenshot, each a factor × factor square."""
        at = first_difference(shot, page, x0, y0, factor)
        if at is None:
            return
        actual = self.scratch / ("%s-actual.png" % name)
        png.write_png(actual, shot)
        png.write_png(self.scratch / ("%s-diff.png" % name), diff_image(shot, page, x0, y0, factor))
        x, y = at
        sx, sy = x0 + x * factor, y0 + y * factor
        got = shot.rgb(sx, sy) if sx < shot.width and sy < shot.height else None
        self.fail("%s: page pixel (%d, %d) is %s on the screen at (%d, %d), not %s (page %d × %d at "
                  "(%d, %d), factor %d, in a %d × %d screenshot); see %s and its -diff.png"
                  % (name, x, y, got, sx, sy, page.rgb(x, y), page.width, page.height, x0, y0, factor,
                     shot.width, shot.height, actual))


def page_words(driver):
    """The page's alternative text and what the live region last read out."""
    return driver.execute_script(FIND_PAGE + """
      const live = document.querySelector('[aria-live]');
      return [page.getAttribute('aria-label') || page.getAttribute('alt') || '', live ? live.textContent : ''];""")


# Marks the moment the document first says a page is shown ("shown", from navigation
# start), for every document opened after it.
MARK_SHOWN = """
  new MutationObserver((changes, observer) => {
    if (!document.documentElement.dataset.shown) return;
    performance.mark('shown');
    observer.disconnect();
  }).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-shown']});
"""


def mark_first_page(driver):
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MARK_SHOWN})


def first_page_time(driver):
    """Milliseconds from navigation start to the first page shown, as marked."""
    return driver.execute_script("const m = performance.getEntriesByName('shown')[0]; return m ? m.startTime : 0;")


class ExportedTest(BrowserTest):
    """A browser test over `export all DIR` and `export all lesson.html`, made once for
    the class by the built front end; the folder's pages read once each."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = cls.scratch / "out"
        export(cls.folder)
        cls.lesson = cls.scratch / "lesson.html"
        export(cls.lesson)
        cls.pages = {}

    def present(self):
        return (self.folder / "present.html").as_uri()

    def page(self, program, number):
        path = self.folder / program / ("page-%02d.png" % number)
        if path not in self.pages:
            self.pages[path] = png.read_png(path)
        return self.pages[path]


def lay_out(driver, case):
    """The page's own layout of a screen of the table: page, factor, caption, beside,
    text_size."""
    width, height = case["screen"]
    return driver.execute_script("return presenterLayout(...arguments)", width, height, case["whole"], case["caption"])
