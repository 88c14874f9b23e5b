"""The README's picture of the browser presenter: census5's last page in a window of
1200 × 600, the page at factor 1 and the caption beside it in Liberation Serif, as the
test's chromium shows it. Written afresh, from the built front end's export, with
    /usr/bin/python3 tests/web/picture.py docs/gallery/web-presenter.png"""

import shutil
import sys
from pathlib import Path

import browser
import png

PICTURE = "docs/gallery/web-presenter.png"
WIDTH, HEIGHT, RATIO = 1200, 600, 1
PLACE = ("census5", 13)


def take(driver, scratch):
    """The screenshot, from a fresh export into `scratch`."""
    folder = scratch / "picture"
    browser.export(folder)
    browser.set_viewport(driver, WIDTH, HEIGHT, RATIO)
    browser.open_presenter(driver, "%s#%s/%d" % ((folder / "present.html").as_uri(), *PLACE))
    browser.wait_for_page(driver, *PLACE)
    return browser.screenshot(driver)


def main(target):
    scratch = browser.make_scratch("web-picture")
    driver = browser.start_browser(scratch)
    try:
        png.write_png(target, take(driver, scratch))
    finally:
        driver.quit()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: picture.py FILE.png")
    main(Path(sys.argv[1]))
