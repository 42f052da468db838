#!/usr/bin/env python3
"""Hurmila's page with its storage failing the way a browser's does, in headless
Chromium (each case a fresh profile): the storage full (a quota of 1 byte), every
IndexedDB commit aborted, no IndexedDB at all, a damaged stored record with the
temporary files an earlier version stored, another tab's save coming between a
save's read and its store, and two tabs saving at once with and without Web Locks. Each ends without a hang: the save's failure message where
nothing could be stored, every lock let go, nothing stored but the program's own
files, and every couple kept once the storage works again.

    python3 tests/web/test_storage.py SITE OUTPUT_FOLDER
"""

import asyncio
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import MESSAGE_TITLE, HurmilaPage, check, test_main  # noqa: E402

# The message box a failed save shows: "Asetuksia ei voitu tallentaa tiedostoon
# 'hurmila.ini'." (its text is the desktop's, tested there; here its title, and the
# storage's state).
LONG_A = "\n".join(f"Nimi{i:03}ä" for i in range(1, 182))
LONG_B = "\n".join(f"Öljy{i:03}" for i in range(1, 182))
# Pairs that score 99, one couple each ("A + B" in the archive).
COUPLES = [("Kalle", "Ville"), ("Eero", "Ristola"), ("Helmi", "Villela"), ("Elina", "Villela"),
           ("Kalle", "Villea"), ("Eeroi", "Ristola"), ("Helmii", "Villela"), ("Elinai", "Villela"),
           ("Kallei", "Ville"), ("Laurinen", "Villela"), ("Tuulinen", "Villela"), ("Aleksinen", "Otto")]

# Run in the page before its own scripts: the browser's storage made to fail.
BREAK_STORAGE = {
    # Every read-write transaction aborted once its first write has gone through, as a
    # browser aborts a commit it cannot keep; window.hurmilaTestAbort switches it.
    "aborted": """
        window.hurmilaTestAbort = true;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
            const request = put.apply(this, args);
            const transaction = this.transaction;
            if (window.hurmilaTestAbort)
                request.addEventListener('success', () => { try { transaction.abort(); } catch (e) { } });
            return request;
        };""",
    "no IndexedDB": "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });",
    "no Web Locks": "Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });",
    # Another tab's save between this save's read and its store: once the read's
    # transaction (the only one with a cursor) completes, a couple is written into the
    # stored hurmila.ini, as a tab without Web Locks would. window.hurmilaTestInterleave
    # names the couple's line.
    "interleaved": """
        const openCursor = IDBObjectStore.prototype.openCursor;
        IDBObjectStore.prototype.openCursor = function (...args) {
            const line = window.hurmilaTestInterleave;
            const transaction = this.transaction;
            if (line) {
                window.hurmilaTestInterleave = null;
                transaction.addEventListener('complete', () => {
                    const other = transaction.db.transaction(['FILE_DATA'], 'readwrite');
                    const store = other.objectStore('FILE_DATA');
                    const get = store.get('/hurmila/hurmila.ini');
                    get.onsuccess = () => {
                        const record = get.result;
                        const old = record.contents;
                        const added = new TextEncoder().encode(line + '\\r\\n');
                        const contents = new Uint8Array(old.length + added.length);
                        contents.set(old.subarray(0, old.length - 3));
                        contents.set(added, old.length - 3);
                        contents.set(old.subarray(old.length - 3), old.length - 3 + added.length);
                        record.contents = contents;
                        store.put(record, '/hurmila/hurmila.ini');
                    };
                    other.oncomplete = () => { window.hurmilaTestInterleaved = true; };
                });
            }
            return openCursor.apply(this, args);
        };""",
}

# Records put into the page's store, their contents given as text.
_PUT = """
new Promise((resolve, reject) => {
    const request = indexedDB.open('/hurmila', 21);
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const db = request.result;
        const transaction = db.transaction(['FILE_DATA'], 'readwrite');
        const records = %s;
        for (const [key, record] of Object.entries(records)) {
            if (record.contents !== undefined)
                record.contents = new TextEncoder().encode(record.contents);
            record.timestamp = new Date();
            transaction.objectStore('FILE_DATA').put(record, key);
        }
        transaction.oncomplete = () => { db.close(); resolve(true); };
        transaction.onabort = () => reject(transaction.error);
    };
})"""


def line(couple):
    return f"{couple[0]} + {couple[1]}"


class Case:
    """One fresh profile with Hurmila in a tab (or two)."""

    def __init__(self, url, output, name, breaks=()):
        self.url = url
        self.output = os.path.join(output, name.replace(" ", "-"))
        self.name = name
        self.breaks = breaks
        self.browser = None

    async def __aenter__(self):
        os.makedirs(self.output, exist_ok=True)
        self.browser = await cdp.Browser().start()
        return self

    async def __aexit__(self, *exc):
        await self.browser.close()

    async def tab(self, load=True):
        tab = await HurmilaPage(self.browser, self.url, os.path.join(self.output, "downloads"), self.output).open()
        os.makedirs(tab.downloads, exist_ok=True)
        for name in self.breaks:
            await tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": BREAK_STORAGE[name]})
        if load:
            await tab.start(None, reload=False)
        return tab

    async def message(self, tab, shown):
        """Waits for a message box shown after the shown-th window and closes it;
        returns its index among the windows shown."""
        index = await tab.wait_window(MESSAGE_TITLE, shown, timeout=60)
        await asyncio.sleep(0.3)
        await tab.keys("Enter")
        await asyncio.sleep(0.3)
        return index

    async def results_downloaded(self, tab, shown):
        """A long list's run: its message box, then the download of tulokset.txt."""
        self.browser.drop_events("Browser.downloadWillBegin")
        index = await self.message(tab, shown)
        begin = await self.browser.wait_event("Browser.downloadWillBegin", timeout=60)
        check(begin["suggestedFilename"] == "tulokset.txt", f"{self.name}: the download is {begin}")
        return index

    async def locks_held(self, tab):
        return await tab.page.evaluate(
            "navigator.locks ? navigator.locks.query().then(s => s.held.length + s.pending.length) : 0")


async def stored_text(tab):
    data = await tab.stored()
    return None if data is None else data.decode("cp1252")


async def wait_archive(tab, couples, switch="1", timeout=30):
    loop = asyncio.get_running_loop()
    deadline = loop.time() + timeout
    while True:
        text = await stored_text(tab)
        if text is not None and text.startswith(switch + ",") and all(line(c) + "\r\n" in text for c in couples):
            return text
        if loop.time() > deadline:
            await tab.fail(f"the stored hurmila.ini {text!r} lacks some of {[line(c) for c in couples]}")
        await asyncio.sleep(0.1)


async def press_run(tab):
    shown = len(await tab.windows())
    await tab.keys("Alt+l")
    return shown


async def storage_failing(url, output):
    """The storage full, or every commit aborted: the save ends in its message, lets
    go of the lock, and the next save once the storage works stores every couple;
    a long list's run, which writes tulokset.txt, ends as always."""
    for failing in ("full", "aborted"):
        async with Case(url, output, f"storage {failing}", ["aborted"] if failing == "aborted" else []) as case:
            tab = await case.tab()
            origin = url.rstrip("/")
            if failing == "full":
                await tab.page.send("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
            else:
                await tab.page.evaluate("window.hurmilaTestAbort = true")
            await tab.names(*COUPLES[0])
            await case.message(tab, await press_run(tab))  # SAVE_FAILED
            check(await tab.page.evaluate("hurmilaPage.module.hurmilaStorage.state") == "failed",
                  f"{failing}: the storage is not in its failed state")
            check(await case.locks_held(tab) == 0, f"{failing}: a lock is still held after the failed save")
            check(await stored_text(tab) is None, f"{failing}: something was stored")

            # The run's end tries the save again, the couple not stored yet, and says
            # again that it could not.
            await tab.names(LONG_A, LONG_B)
            index = await case.results_downloaded(tab, await press_run(tab))
            await case.message(tab, index + 1)  # SAVE_FAILED
            check(await case.locks_held(tab) == 0, f"{failing}: a lock is still held after the second failed save")

            # The storage works again: the next change stores the couple kept so far,
            # and a second tab's save is not kept waiting for a lock.
            if failing == "full":
                await tab.page.send("Storage.overrideQuotaForOrigin", {"origin": origin})
            else:
                await tab.page.evaluate("window.hurmilaTestAbort = false")
            await tab.toggle_greeting()
            await wait_archive(tab, COUPLES[:1], switch="0")
            other = await case.tab()
            if failing == "aborted":
                await other.page.evaluate("window.hurmilaTestAbort = false")
            await other.names(*COUPLES[1])
            await press_run(other)
            await wait_archive(other, COUPLES[:2], switch="0")
            keys = await tab.stored_keys()
            check(keys == ["/hurmila/hurmila.ini"], f"{failing}: the store holds {keys}")
            print(f"storage {failing}: the failure told, no lock held, the couples stored once it works")


async def no_indexeddb(url, output):
    """No IndexedDB: the program runs with its folder in memory; a save says it could
    not be saved."""
    async with Case(url, output, "no IndexedDB", ["no IndexedDB"]) as case:
        tab = await case.tab()
        check(await tab.page.evaluate("hurmilaPage.state") == "running", "the page did not start without IndexedDB")
        await tab.names(*COUPLES[0])
        await case.message(tab, await press_run(tab))  # SAVE_FAILED
        await tab.open_couples()
        check(await tab.page.evaluate("hurmilaPage.state") == "running", "the page failed without IndexedDB")
        print("no IndexedDB: the page runs, the save says it could not be saved")


async def damaged_record(url, output):
    """A damaged record (a file record without contents) is passed over and replaced
    by the next save; the temporary files an earlier version stored are neither read
    nor kept, and no save stores one."""
    async with Case(url, output, "damaged record") as case:
        tab = await case.tab()
        records = {
            "/hurmila/hurmila.ini": {"mode": 33206},
            "/hurmila/hurmila.ini.Ab12Cd": {"mode": 33206, "contents": '0,"Stray + Couple\r\n"\r\n'},
            "/hurmila/tulokset.txt": {"mode": 33206, "contents": "Tulokset\r\n"},
            "/hurmila/tulokset.txt.Xy34Zw": {"mode": 33206, "contents": "Tulokset\r\n"},
        }
        await tab.page.evaluate(_PUT % json.dumps(records))
        started = await tab.start(None, reload=True)
        check(started["greetingAsked"], "a damaged or temporary record was read as the settings")
        await tab.names(*COUPLES[0])
        await press_run(tab)
        text = await wait_archive(tab, COUPLES[:1])
        check("Stray" not in text, "a temporary record was read back")
        # A long list: tulokset.txt and the save's temporary files stay out of the store.
        await tab.names(LONG_A, LONG_B)
        await case.results_downloaded(tab, await press_run(tab))
        await tab.names(*COUPLES[1])
        await press_run(tab)
        await wait_archive(tab, COUPLES[:2])
        keys = await tab.stored_keys()
        check(keys == ["/hurmila/hurmila.ini"], f"the store holds {keys}")
        print("damaged record: passed over and replaced; no temporary file stored")


async def two_tabs(url, output):
    """Two tabs press "Laske!" at once, each adding a couple, three rounds, with and
    without Web Locks, over an archive large enough for the saves to overlap: every
    couple is kept."""
    big = "".join(f"Vanha{i:05} + Pari{i:05}\r\n" for i in range(20000))
    couples = iter(COUPLES)
    for locks in ("with Web Locks", "without Web Locks"):
        async with Case(url, output, locks, [] if locks.startswith("with ") else ["no Web Locks"]) as case:
            first = await case.tab(load=False)
            await first.page.goto(url + "hurmila.svg")  # the site's origin, without the program
            await first.page.evaluate(_PUT % json.dumps({"/hurmila/hurmila.ini": {
                "mode": 33206, "contents": '0,"' + big + '"\r\n'}}))
            await first.start(None, reload=False)
            second = await case.tab()
            added = []
            for _ in range(3):
                a, b = next(couples), next(couples)
                await first.names(*a)
                await second.names(*b)
                await asyncio.gather(first.keys("Alt+l"), second.keys("Alt+l"))
                added += [a, b]
                text = await wait_archive(first, added, switch="0", timeout=60)
            check(text.count("\r\n") == 20000 + len(added) + 1, "couples were lost or doubled")
            conflicts = sum([await t.page.evaluate("hurmilaPage.module.hurmilaStorage.conflicts")
                             for t in (first, second)])
            check(await case.locks_held(first) == 0, f"{locks}: a lock is still held")
            print(f"two tabs {locks}: {len(added)} of {len(added)} couples kept "
                  f"({conflicts} saves went round again)")


async def interleaved(url, output):
    """Without Web Locks, another tab stores a couple between this save's read and its
    store: the store finds the file changed, stores nothing, and the save goes round
    again; both couples are kept."""
    async with Case(url, output, "interleaved", ["no Web Locks", "interleaved"]) as case:
        tab = await case.tab()
        await tab.names(*COUPLES[0])
        await press_run(tab)
        await wait_archive(tab, COUPLES[:1])
        await tab.page.evaluate(f"window.hurmilaTestInterleave = {json.dumps(line(COUPLES[1]))}")
        await tab.names(*COUPLES[2])
        await press_run(tab)
        await wait_archive(tab, COUPLES[:3])
        check(await tab.page.evaluate("window.hurmilaTestInterleaved === true"), "the other save never came between")
        conflicts = await tab.page.evaluate("hurmilaPage.module.hurmilaStorage.conflicts")
        check(conflicts == 1, f"the save went round again {conflicts} times, not once")
        print("interleaved save: the store found the file changed, the save went round again, both couples kept")


async def session(site, output):
    with cdp.serve(site) as url:
        for case in (storage_failing, no_indexeddb, damaged_record, interleaved, two_tabs):
            await case(url, output)


def main():
    return test_main("storage test", ["SITE", "OUTPUT_FOLDER"], session, 900,
                     "no hang, every failure told, every couple kept")


if __name__ == "__main__":
    sys.exit(main())
