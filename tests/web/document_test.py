"""The browser presenter as a document: the index links to it, its address holds the
place and the history follows the turns; it asks for nothing outside the export's
folder, works from a static web server as from file://, and the one-file lesson copied
alone still shows every page; its security policy admits only itself and its images;
each page's words are the export's; and how large and how quick the one file is."""

import functools
import html
import http.server
import json
import re
import shutil
import threading
import unittest
from urllib.parse import urlsplit

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser

WIDTH, HEIGHT = 1200, 600  # the page at factor 1, centred, the caption beside it
X0, Y0 = 200, 0


def deck(folder):
    """Every page of the export in the presenter's order: (program, number, page count),
    the programs in index.html's order."""
    index = (folder / "index.html").read_text()
    programs = re.findall(r'<li><a href="#([^"]+)">', index)
    pages = []
    for program in programs:
        count = len(list((folder / program).glob("page-*.png")))
        pages += [(program, n, count) for n in range(1, count + 1)]
    return pages


def index_words(folder):
    """Each page's alternative text in index.html, by (program, number)."""
    index = (folder / "index.html").read_text()
    found = re.findall(r'<img src="([^"/]+)/page-(\d+)\.png"[^>]* alt="([^"]*)"', index)
    return {(program, int(number)): html.unescape(alt) for program, number, alt in found}


def next_page(driver):
    ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()


def wait_for_rest(driver):
    """Waits until the page has rested where it is: its history entry says it stopped there."""
    browser.wait_for(driver, "return history.state !== null && history.state.stopped === true",
                     "the page to rest")


def storm(driver, keys):
    """The arrow keys, "ArrowRight" or "ArrowLeft", one after another in one go, quicker
    than any typist: key events dispatched to the page as the keyboard's are."""
    driver.execute_script("""
      for (const key of arguments[0])
        document.dispatchEvent(new KeyboardEvent("keydown",
                                                 { key: key, bubbles: true, cancelable: true }));
    """, keys)


def address(driver):
    return urlsplit(driver.current_url).fragment


def wait_for_address(driver, place):
    """Waits for the page shown and the address both to be PROGRAM/PAGE `place`."""
    try:
        browser.wait_for(driver, "return document.documentElement.dataset.shown === arguments[0] &&"
                                 " location.hash === '#' + arguments[0]", place, place)
    except AssertionError:
        raise AssertionError("the page shown is %r and the address %r, not %r" % (
            driver.execute_script("return document.documentElement.dataset.shown"), address(driver),
            place)) from None


def requested(driver):
    """The addresses the browser asked for since the last call, from its network log."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def outside(urls, folder):
    """The addresses that are neither in `folder` nor data: ones."""
    inside = folder.as_uri() + "/"
    return [u for u in urls if not (u.startswith(inside) or urlsplit(u).scheme == "data")]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """A static web server's, its log left out of the test's."""

    def log_message(self, *arguments):
        pass


class Exported(browser.ExportedTest):
    """Its documents at 1200 × 600, one device pixel to a CSS pixel."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        browser.set_viewport(cls.driver, WIDTH, HEIGHT, 1)

    def assert_shows(self, program, number, count, name):
        browser.wait_for_page(self.driver, program, number)
        self.assertTrue(self.driver.title.startswith("%s — page %d of %d" % (program, number, count)),
                        self.driver.title)
        shot = browser.screenshot(self.driver)
        self.assert_page_shown(shot, self.page(program, number), X0, Y0, 1, name)


class Address(Exported):
    tag = "web-address"

    def check_history(self, document, name):
        browser.open_presenter(self.driver, document + "#gridroutes/5")
        self.assert_shows("gridroutes", 5, 21, name + "-opened")
        next_page(self.driver)
        self.assert_shows("gridroutes", 6, 21, name + "-turned")
        self.assertEqual(address(self.driver), "gridroutes/6")
        wait_for_rest(self.driver)
        next_page(self.driver)
        self.assert_shows("gridroutes", 7, 21, name + "-turned-again")
        wait_for_rest(self.driver)
        self.driver.back()
        self.assert_shows("gridroutes", 6, 21, name + "-back")
        self.driver.back()
        self.assert_shows("gridroutes", 5, 21, name + "-back-again")
        self.driver.forward()
        self.assert_shows("gridroutes", 6, 21, name + "-forward")

    def check_storms(self, document, name):
        """A thousand quick turns across two programs, and a thousand within one: the
        address is the page shown after each storm, which adds at most two entries to
        the history; back steps to where the page last rested, forward to where the
        storm ended."""
        browser.open_presenter(self.driver, document + "#census5/1")
        wait_for_rest(self.driver)
        entries = self.driver.execute_script("return history.length")
        # To census5's last page, then back and forth over the border with the next program.
        storm(self.driver, ["ArrowRight"] * 12 + ["ArrowRight", "ArrowLeft"] * 494)
        wait_for_address(self.driver, "census5/13")
        self.assertLessEqual(self.driver.execute_script("return history.length"), entries + 2)
        browser.open_presenter(self.driver, document + "#gridroutes/10")
        wait_for_rest(self.driver)
        storm(self.driver, ["ArrowRight", "ArrowLeft"] * 499 + ["ArrowRight"] * 2)
        wait_for_address(self.driver, "gridroutes/12")
        self.assert_shows("gridroutes", 12, 21, name + "-stormed")
        wait_for_rest(self.driver)
        self.driver.back()
        self.assert_shows("gridroutes", 10, 21, name + "-back-from-the-storm")
        self.driver.forward()
        self.assert_shows("gridroutes", 12, 21, name + "-forward-to-its-end")

    def test_the_index_links_to_the_presenter(self):
        self.driver.get((self.folder / "index.html").as_uri())
        self.driver.find_element("link text", "Present these pages").click()
        browser.wait_for(self.driver, "return document.documentElement.dataset.shown", "the presenter")
        self.assert_shows("census3", 1, 2, "from-the-index")

    def on_both_documents(self, check, tag):
        """`check` on present.html in the folder and on the one-file lesson."""
        for document, name in ((self.present(), "folder"), (self.lesson.as_uri(), "file")):
            with self.subTest(document=name):
                check(document, tag + "-" + name)

    def test_an_address_opens_its_page_and_back_and_forward_follow_the_turns(self):
        self.on_both_documents(self.check_history, "address")

    def test_the_address_follows_the_page_through_storms_of_turns(self):
        self.on_both_documents(self.check_storms, "storm")


class Offline(Exported):
    tag = "web-offline"

    def test_nothing_is_asked_for_outside_the_exports_folder(self):
        requested(self.driver)  # what came before
        browser.open_presenter(self.driver, self.present())
        for program, number, count in deck(self.folder):
            if number == 1:  # every program's first page, by Tab
                browser.wait_for_page(self.driver, program, number)
                ActionChains(self.driver).send_keys(Keys.TAB).perform()
        urls = requested(self.driver)
        self.assertIn(self.present(), urls)
        self.assertEqual(outside(urls, self.folder), [])

    def test_from_a_static_web_server_too(self):
        handler = functools.partial(QuietHandler, directory=str(self.folder))
        with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            try:
                site = "http://127.0.0.1:%d/" % server.server_address[1]
                requested(self.driver)
                browser.open_presenter(self.driver, site + "present.html#gridroutes/5")
                self.assert_shows("gridroutes", 5, 21, "served-gridroutes-05")
                next_page(self.driver)
                self.assert_shows("gridroutes", 6, 21, "served-gridroutes-06")
                urls = requested(self.driver)
                self.assertEqual([u for u in urls if not u.startswith(site)], [])
                errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
                self.assertEqual(errors, [])
            finally:
                server.shutdown()

    def test_the_lesson_copied_alone_into_an_empty_folder_shows_every_page(self):
        alone = self.scratch / "alone"
        alone.mkdir()
        shutil.copy(self.lesson, alone / "lesson.html")
        requested(self.driver)
        browser.open_presenter(self.driver, (alone / "lesson.html").as_uri())
        pages = deck(self.folder)
        for i, (program, number, count) in enumerate(pages):
            self.assert_shows(program, number, count, "alone-%s-%02d" % (program, number))
            if i + 1 < len(pages):
                next_page(self.driver)
        self.assertEqual(outside(requested(self.driver), alone), [])


class Security(Exported):
    tag = "web-security"

    def test_loads_without_a_console_error(self):
        for document in (self.present(), self.lesson.as_uri()):
            with self.subTest(document=document):
                self.driver.get_log("browser")
                browser.open_presenter(self.driver, document)
                browser.wait_for_page(self.driver, "census3", 1)
                errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
                self.assertEqual(errors, [])

    def test_the_policy_refuses_what_is_not_the_page_or_its_images(self):
        refuse = """
          const done = arguments[arguments.length - 1];
          document.addEventListener('securitypolicyviolation', e => done(e.effectiveDirective));
          const image = new Image();
          image.src = 'https://example.org/page.png';
          document.body.append(image);
          setTimeout(() => done('nothing refused'), 5000);"""
        for document in (self.present(), self.lesson.as_uri()):
            with self.subTest(document=document):
                browser.open_presenter(self.driver, document)
                self.assertEqual(self.driver.execute_async_script(refuse), "img-src")
                self.driver.get_log("browser")  # the refusal's own message

    def test_without_script_it_says_so_and_links_to_the_index_beside_it(self):
        cases = [(self.present(), [(self.folder / "index.html").as_uri()]),
                 (self.lesson.as_uri(), [])]  # alone, with no index beside it
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            for document, links in cases:
                with self.subTest(document=document):
                    self.driver.get(document)
                    body = self.driver.find_element("tag name", "body")
                    self.assertIn("needs script", body.text)
                    self.assertEqual([a.get_attribute("href") for a in body.find_elements("tag name", "a")], links)
        finally:
            self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})


class Words(Exported):
    """Each page's words, as the export made them for index.html, are its image's
    alternative text and are read out on each turn."""

    tag = "web-words"

    def test_every_pages_words_are_its_alternative_text_and_are_read_out(self):
        words = index_words(self.folder)
        pages = deck(self.folder)
        self.assertEqual(len(words), len(pages))
        browser.open_presenter(self.driver, self.present())
        said_before = None
        for i, (program, number, count) in enumerate(pages):
            with self.subTest(page="%s/%d" % (program, number)):
                browser.wait_for_page(self.driver, program, number)
                alt, said = browser.page_words(self.driver)
                self.assertEqual(alt, words[(program, number)])
                self.assertIn(words[(program, number)], said)
                self.assertNotEqual(said, said_before, "the same words read out again after a turn")
                said_before = said
            if i + 1 < len(pages):
                next_page(self.driver)


class Measure(Exported):
    """The one file's size, and the time from opening it to its first page on the
    screen: printed for the record, never judged."""

    tag = "web-measure"

    def test_prints_the_lessons_size_and_its_time_to_the_first_page(self):
        browser.mark_first_page(self.driver)
        browser.open_presenter(self.driver, self.lesson.as_uri())
        browser.wait_for_page(self.driver, "census3", 1)
        shown = browser.first_page_time(self.driver)
        self.assertGreater(shown, 0)
        print("\nexport all lesson.html: %d bytes; opened to its first page shown: %.0f ms"
              % (self.lesson.stat().st_size, shown))


if __name__ == "__main__":
    unittest.main()
