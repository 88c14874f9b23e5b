"""The README's picture of the browser presenter, census5's last page in a window of
1200 × 600 (the page at factor 1, the caption beside it in Liberation Serif), against a
fresh screenshot from the built front end's export, to the pixel; and the README's
presenting section showing it. Under `./graphsheets record` (GRAPHSHEETS_RECORD=1) the
fresh screenshot is written over the picture instead."""

import os
import unittest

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


class Picture(browser.BrowserTest):
    tag = "web-picture"

    def test_the_readme_picture_is_a_fresh_screenshot(self):
        fresh = take(self.driver, self.scratch)
        if os.environ.get("GRAPHSHEETS_RECORD") == "1":
            png.write_png(browser.SOURCE_DIR / PICTURE, fresh)
            return
        committed = png.read_png(browser.SOURCE_DIR / PICTURE)
        try:
            self.assertEqual((fresh.width, fresh.height), (committed.width, committed.height))
            self.assert_page_shown(fresh, committed, 0, 0, 1, "web-presenter")
        except AssertionError as stale:
            self.fail("%s is stale (%s); refresh it with ./graphsheets record" % (PICTURE, stale))

    def test_the_readmes_presenting_section_shows_it(self):
        text = (browser.SOURCE_DIR / "README.md").read_text()
        start = text.index("\n## Presenting to a class\n")
        end = text.index("\n## ", start + 1)
        self.assertIn('<img src="%s"' % PICTURE, text[start:end])


if __name__ == "__main__":
    unittest.main()
