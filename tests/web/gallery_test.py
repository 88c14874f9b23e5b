"""The README's picture of the browser presenter against a fresh screenshot, to the
pixel, and the README's presenting section showing it."""

import unittest

import browser
import picture
import png


class Picture(browser.BrowserTest):
    tag = "web-picture"

    def test_the_readme_picture_is_a_fresh_screenshot(self):
        committed = png.read_png(browser.SOURCE_DIR / picture.PICTURE)
        fresh = picture.take(self.driver, self.scratch)
        self.assertEqual((committed.width, committed.height), (fresh.width, fresh.height))
        try:
            self.assert_page_shown(fresh, committed, 0, 0, 1, "web-presenter")
        except AssertionError as stale:
            self.fail("%s is stale: %s; refresh it with /usr/bin/python3 tests/web/picture.py %s"
                      % (picture.PICTURE, stale, picture.PICTURE))

    def test_the_readmes_presenting_section_shows_it(self):
        text = (browser.SOURCE_DIR / "README.md").read_text()
        start = text.index("\n## Presenting to a class\n")
        end = text.index("\n## ", start + 1)
        self.assertIn('<img src="%s"' % picture.PICTURE, text[start:end])


if __name__ == "__main__":
    unittest.main()
