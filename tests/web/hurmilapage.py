"""Hurmila's page in headless Chromium, driven as a user drives it: keys, the
clipboard, the menu; and what the page keeps: hurmila.ini in IndexedDB, the
downloads. Shared by the browser test and the web report."""

import asyncio
import json
import os
import shutil
import subprocess
import sys

import cdp

MAIN_TITLE = "//muLoTech Hurmila!"
GREETING_TITLE = "//muLoTech Hurmila! Alkuylläri!"
MESSAGE_TITLE = "HURMILA!"
COUPLES_TITLE = "Näiden pulusten rakkausprosentti on sykähdyttävä 99%"

# The page's stored files (dist/web/storage.js): each under its path in the store
# FILE_DATA of the database named after the working folder (the layout of
# emscripten's IDBFS, which earlier versions used).
_READ_STORED = """
new Promise((resolve, reject) => {
    const request = indexedDB.open('/hurmila');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
        const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(%s);
        get.onerror = () => reject(get.error);
        get.onsuccess = () => {
            db.close();
            // IDBFS may keep the bytes as any typed array (Int8Array, say).
            const c = get.result && get.result.contents;
            resolve(c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.byteLength)) : null);
        };
    };
})"""

# Every key of the page's store.
_STORED_KEYS = """
new Promise((resolve, reject) => {
    const request = indexedDB.open('/hurmila');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
        const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { db.close(); resolve(keys.result); };
        keys.onerror = () => reject(keys.error);
    };
})"""


class StepFailed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise StepFailed(what)


def latin1(text):
    """The bytes a reference report carries as one character per byte."""
    return text.encode("latin-1")


def test_main(label, arguments, session, timeout, passed):
    """The command line of a browser test. `arguments` names what the program takes,
    the output folder last (emptied first); `session` is given them and returns what
    drives the page, for at most `timeout` seconds. Prints "label: passed", or
    "label: " and what failed; returns the exit status."""
    program = os.path.basename(sys.argv[0])
    if len(sys.argv) != len(arguments) + 1:
        print(f"usage: {program} {' '.join(arguments)}", file=sys.stderr)
        return 2
    values = sys.argv[1:]
    shutil.rmtree(values[-1], ignore_errors=True)
    os.makedirs(values[-1])
    try:
        asyncio.run(asyncio.wait_for(session(*values), timeout))
    except (StepFailed, cdp.ProtocolError, cdp.ScriptError, TimeoutError, asyncio.TimeoutError) as error:
        print(f"{label}: {error}", file=sys.stderr)
        return 1
    print(f"{label}: {passed}")
    return 0


def run_reference(program, folder, steps, lists):
    """Runs the Linux build's window through the steps in an empty folder holding the
    greeting's lists; returns its report, one object per step."""
    os.makedirs(folder, exist_ok=True)
    for path in lists:
        with open(path, "rb") as source, open(os.path.join(folder, os.path.basename(path)), "wb") as target:
            target.write(source.read())
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    done = subprocess.run([program, folder], input=json.dumps(steps).encode(), capture_output=True,
                          env=env, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"{program} failed: {done.stderr.decode(errors='replace')}")
    return json.loads(done.stdout)


class HurmilaPage:
    """One tab with Hurmila in it. The keyboard focus is kept in group A's box
    (laatikko1) between steps, where the window puts it when it starts."""

    def __init__(self, browser, url, downloads, artefacts):
        self.browser = browser
        self.url = url
        self.downloads = downloads
        self.artefacts = artefacts
        self.page = None
        self.mode = "B"

    async def open(self):
        self.page = await self.browser.new_page()
        await self.page.grant_clipboard(self.url.rstrip("/"))
        await self.page.allow_downloads(self.downloads)
        return self

    async def fail(self, what):
        path = os.path.join(self.artefacts, "failure.png")
        try:
            await self.page.screenshot(path)
            what += f" (screenshot: {path})"
        except Exception:
            pass
        raise StepFailed(what)

    # --- the page -----------------------------------------------------------------

    async def load(self, reload=False, timeout=120):
        """Loads the page and waits for the program's first window; returns the
        page's times (ms since navigation)."""
        if reload:
            await self.page.reload()
        else:
            await self.page.goto(self.url)
        try:
            await self.page.wait_for("window.hurmilaPage && hurmilaPage.windows.length > 0"
                                     " || hurmilaPage.state == 'failed'", timeout)
        except TimeoutError:
            await self.fail("no window on the page")
        if await self.page.evaluate("hurmilaPage.state") == "failed":
            await self.fail("the page failed: " + await self.page.evaluate(
                "document.getElementById('status').textContent"))
        self.mode = "B"
        return await self.page.evaluate("hurmilaPage.times")

    async def windows(self):
        return await self.page.evaluate("hurmilaPage.windows")

    async def wait_window(self, title, after=0, timeout=60):
        """Waits until the program shows a window so titled (the after-th shown window
        or later); returns its index."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            shown = await self.windows()
            for i in range(after, len(shown)):
                if shown[i]["title"] == title:
                    return i
            if loop.time() > deadline:
                await self.fail(f"no window '{title}' shown; the page showed {[w['title'] for w in shown]}")
            await asyncio.sleep(0.05)

    async def stored(self, name="hurmila.ini"):
        """The bytes of a file of the working folder as the browser keeps it, or None."""
        values = await self.page.evaluate(_READ_STORED % json.dumps("/hurmila/" + name))
        return None if values is None else bytes(values)

    async def stored_keys(self):
        """The keys of the page's store (each "/hurmila/" and a file's name)."""
        return await self.page.evaluate(_STORED_KEYS)

    async def wait_stored(self, expected, timeout=15):
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            found = await self.stored()
            if found == expected:
                return found
            if loop.time() > deadline:
                await self.fail(f"stored hurmila.ini is {found!r}, expected {expected!r}")
            await asyncio.sleep(0.1)

    # --- keys and the clipboard ---------------------------------------------------

    async def keys(self, *names):
        for name in names:
            if "+" in name and len(name) > 1:
                *modifiers, key = name.split("+")
                await self.page.key(key, modifiers)
            else:
                await self.page.key(name)

    async def _chord(self, key, code, vk, command):
        send = self.page.send
        await send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Control", "code": "ControlLeft",
                                              "windowsVirtualKeyCode": 17, "modifiers": 2})
        await send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": key, "code": code,
                                              "windowsVirtualKeyCode": vk, "modifiers": 2, "commands": [command]})
        await send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                              "windowsVirtualKeyCode": vk, "modifiers": 2})
        await send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Control", "code": "ControlLeft",
                                              "windowsVirtualKeyCode": 17, "modifiers": 0})

    async def paste(self, text):
        """Replaces the focused box's text by pasting it, as a user pastes a list."""
        await self.keys("Control+a")
        if not text:
            await self.keys("Delete")
            return
        await self.page.evaluate(f"navigator.clipboard.writeText({json.dumps(text)})")
        await self._chord("v", "KeyV", 86, "paste")

    async def copy(self):
        """The focused box's whole text, through the clipboard ("\\n" line ends)."""
        await self.page.evaluate("navigator.clipboard.writeText('\\u0000')")
        await self.keys("Control+a")
        await self._chord("c", "KeyC", 67, "copy")
        loop = asyncio.get_running_loop()
        deadline = loop.time() + 10
        while True:
            text = await self.page.evaluate("navigator.clipboard.readText()")
            if text != "\0":
                return text
            if loop.time() > deadline:
                # An empty box copies nothing.
                return ""
            await asyncio.sleep(0.05)

    # --- the program's steps, as the reference program knows them ----------------

    async def start(self, greeting, reload):
        times = await self.load(reload=reload)
        first = (await self.windows())[0]["title"]
        asked = first == GREETING_TITLE
        if asked:
            if greeting is None:
                await self.keys("Escape")
            else:
                await self.page.type(greeting)
                await self.keys("Enter")
                await self.wait_window(MESSAGE_TITLE, 1)
                await self.keys("Enter")
        await self.wait_window(MAIN_TITLE)
        await asyncio.sleep(0.3)
        return {"greetingAsked": asked, "times": times}

    async def names(self, group_a, group_b):
        await self.paste(group_a)
        if self.mode == "B":
            await self.keys("Tab")
            await self.paste(group_b)
            await self.keys("Shift+Tab")

    async def choose_pairing_mode_a(self, self_pairs):
        """Option1 ("A"), and Check1 ticked or not. Tab from group A's box passes group
        B's box and stops at Option1; Check1 is enabled once mode A is chosen. Back
        again, the hidden group B box is passed over."""
        if self.mode != "B":
            raise ValueError("pairing mode A is already chosen")
        await self.keys("Tab", "Tab", " ", "Tab")
        self.mode = "A"
        if self_pairs:
            await self.keys(" ")
        await self.keys("Shift+Tab", "Shift+Tab")

    async def read_results(self):
        """The four result boxes, through the clipboard, walking the focus from group
        A's box and back. A box with no text copies nothing, and the page's copy then
        gives whatever was copied last, so each box is copied right after the keyword
        box: its text back means the box is empty."""
        # Tabs from group A's box to the keyword box, in either pairing mode (group B's
        # box and Check1 take turns being passed).
        to_keyword = ["Tab"] * 3
        results = {}
        # Each result view's label, counted in Tabs from the keyword box (past Command1
        # and Command2), shows its box; the box follows the three labels.
        for box, label in (("top10", 3), ("bottom10", 4), ("uncomputable", 5)):
            await self.keys(*to_keyword)
            keyword = await self.copy()
            await self.keys(*["Tab"] * label, " ", *["Tab"] * (6 - label))
            text = await self.copy()
            results[box] = "" if text == keyword else text
            await self.keys("Tab", "Tab")  # the full list, then round to group A's box
        await self.keys(*to_keyword)
        keyword = await self.copy()
        await self.keys(*["Tab"] * 7)
        text = await self.copy()
        results["all"] = "" if text == keyword else text
        await self.keys("Tab")
        return results

    async def run(self, expect_message=False, download=True, timeout=300):
        """Presses "&Laske!" and waits for the run's end: its message box (closed with
        Enter; the download it then offers taken, when `download`) or the ten best
        shown. Returns the results, the run's time in the page and the downloaded
        results file."""
        self.browser.drop_events("Browser.downloadWillBegin")
        self.browser.drop_events("Browser.downloadProgress")
        shown = len(await self.windows())
        started = await self.page.evaluate("performance.now()")
        await self.keys("Alt+l")
        outcome = {}
        if expect_message:
            index = await self.wait_window(MESSAGE_TITLE, shown, timeout)
            outcome["seconds"] = ((await self.windows())[index]["time"] - started) / 1000
            await self.keys("Enter")
        if expect_message and download:
            begin = await self.browser.wait_event("Browser.downloadWillBegin", timeout=60)
            done = await self.browser.wait_event(
                "Browser.downloadProgress",
                predicate=lambda p: p.get("guid") == begin["guid"] and p.get("state") in ("completed", "canceled"),
                timeout=60)
            if done["state"] != "completed":
                await self.fail("the download of the results was cancelled")
            with open(os.path.join(self.downloads, begin["guid"]), "rb") as file:
                outcome["resultsFile"] = file.read()
            outcome["resultsFileName"] = begin["suggestedFilename"]
        await asyncio.sleep(0.2)
        outcome.update(await self.read_results())
        return outcome

    async def run_and_abort(self):
        """Starts a run with Space on the focused run button and presses it again at
        once: the second press comes through at the run's first pause and asks for
        the abort ("&Keskeytä"). (Its access key would not do: a button pressed by its
        access key clicks a moment later, and every press of it postpones the click.)
        Returns how many pairs the run listed."""
        shown = len(await self.windows())
        await self.keys(*["Tab"] * 4)  # Command1
        await self.keys(" ", " ")
        await asyncio.sleep(1)
        pairs = None
        if any(w["title"] == MESSAGE_TITLE for w in (await self.windows())[shown:]):
            # Stopped late, still too many for the box: the file has them.
            begin_events = self.browser.wait_event("Browser.downloadWillBegin", timeout=60)
            await self.keys("Enter")
            begin = await begin_events
            await self.browser.wait_event(
                "Browser.downloadProgress",
                predicate=lambda p: p.get("guid") == begin["guid"] and p.get("state") == "completed", timeout=60)
            with open(os.path.join(self.downloads, begin["guid"]), "rb") as file:
                pairs = file.read().count(b"\r\n") - 1
        # On from Command1 past the labels and boxes, round to group A's box.
        await self.keys(*["Tab"] * 7)
        results = await self.read_results()
        if pairs is None:
            pairs = results["all"].count("\n")
        return {"pairs": pairs, **results}

    async def toggle_greeting(self):
        await self.keys("Alt+h", "a")
        await asyncio.sleep(0.2)

    async def open_couples(self, close=True):
        """Opens the 99% window through the menu and, when `close`, closes it with its
        button."""
        shown = len(await self.windows())
        await self.keys("Alt+h", "ArrowDown", "Enter")
        await self.wait_window(COUPLES_TITLE, shown)
        await asyncio.sleep(0.3)
        if close:
            await self.keys("Alt+s")
            await asyncio.sleep(0.3)

    async def quit(self):
        """"&Pois", the menu's last item: the page tells the program has ended."""
        await self.keys("Alt+h", "ArrowUp", "Enter")
        try:
            await self.page.wait_for("hurmilaPage.state == 'closed'", 30)
        except TimeoutError:
            await self.fail("the page did not show the program closed")
        return await self.page.evaluate("document.getElementById('status').textContent")
