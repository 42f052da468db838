#!/usr/bin/env python3
"""The 99% window's removal on the page, in two tabs of headless Chromium: the first
tab archives three couples; a second tab loads them; in the first tab's 99% window
the user selects the first and the last couple with the keys, copies them (the
clipboard holds the two lines) and removes them after the question, which the page
saves at once; the second tab then adds a couple, and its save keeps the removal
and adds its couple; Ctrl+Z in the second tab's 99% window brings nothing back (the
undo is the window's). Then seven sessions of the first tab, a reload before each, add
a couple and remove one: the browser keeps hurmila.ini, the backups' list and the
newest five backups, each holding the archive as it was before its session's removal.

    python3 tests/web/test_removal.py SITE OUTPUT_FOLDER
"""

import asyncio
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import MESSAGE_TITLE, HurmilaPage, check, test_main  # noqa: E402

# Each pair scores 99 (see test_page.py); letter counts do not depend on the order.
COUPLES = [("Ville Mäki", "Vanja"), ("Olivia", "Lasse"), ("Pälvi", "Kalevi")]
NEW_COUPLE = ("Anna", "Ville Vaara")
SESSIONS = 7


def label(couple):
    return f"{couple[0]} + {couple[1]}"


async def archive_lines(tab):
    """The archive's lines of the hurmila.ini the browser keeps."""
    stored = await tab.stored()
    if stored is None:
        return None
    text = stored.decode("cp1252")
    return text[text.index('"') + 1:text.rindex('"')].split("\r\n")[:-1]


async def wait_archive(tab, expected, timeout=15):
    loop = asyncio.get_running_loop()
    deadline = loop.time() + timeout
    while True:
        found = await archive_lines(tab)
        if found == expected:
            return
        if loop.time() > deadline:
            await tab.fail(f"the stored archive is {found!r}, expected {expected!r}")
        await asyncio.sleep(0.1)


async def remove_first(tab):
    """Removes the first couple in the 99% window, after the question."""
    await tab.open_couples(close=False)
    await tab.keys("Tab", " ")
    shown = len(await tab.windows())
    await tab.keys("Delete")
    await tab.wait_window(MESSAGE_TITLE, shown)
    await asyncio.sleep(0.2)
    await tab.keys("Enter")


def backup_number(name):
    found = re.fullmatch(r"/hurmila/hurmila\.ini\.bak(?:\.([0-9]+))?", name)
    return None if found is None else int(found.group(1) or 0)


async def rotated_backups(tab, archive):
    """Reload, add the couple removed last, remove the first, SESSIONS times over; the
    store then holds the newest five backups, of the archives before the removals."""
    before = []
    removed = COUPLES[0]
    for _ in range(SESSIONS):
        await tab.start(None, reload=True)
        await tab.names(*removed)
        await tab.run()
        archive = archive + [label(removed)]
        await wait_archive(tab, archive)
        before.append(await tab.stored())
        removed = next(c for c in COUPLES + [NEW_COUPLE] if label(c) == archive[0])
        await remove_first(tab)
        archive = archive[1:]
        await wait_archive(tab, archive)

    names = await tab.stored_keys()
    backups = sorted((backup_number(n), n) for n in names if backup_number(n) is not None)
    others = sorted(n for n in names if backup_number(n) is None)
    check(others == ["/hurmila/hurmila.ini", "/hurmila/hurmila.ini.backups"],
          f"the store holds {others} beside the backups")
    check(len(backups) == 5, f"the store holds {len(backups)} backups: {[n for _, n in backups]}")
    for (_, name), expected in zip(backups, before[-5:]):
        kept = await tab.stored(name[len("/hurmila/"):])
        check(kept == expected, f"{name} holds {kept!r}, expected {expected!r}")


async def clipboard_after_copy(tab):
    await tab.page.evaluate("navigator.clipboard.writeText('\\u0000')")
    await tab._chord("c", "KeyC", 67, "copy")
    loop = asyncio.get_running_loop()
    deadline = loop.time() + 10
    while True:
        text = await tab.page.evaluate("navigator.clipboard.readText()")
        if text != "\0":
            return text
        if loop.time() > deadline:
            await tab.fail("Ctrl+C copied nothing")
        await asyncio.sleep(0.05)


async def session(site, output):
    downloads = os.path.join(output, "downloads")
    os.makedirs(downloads, exist_ok=True)
    browser = await cdp.Browser().start()
    try:
        with cdp.serve(site) as url:
            first = await HurmilaPage(browser, url, downloads, output).open()
            await first.start(None, reload=False)
            for couple in COUPLES:
                await first.names(*couple)
                await first.run()
            archived = [label(c) for c in COUPLES]
            await wait_archive(first, archived)

            # The second tab loads the three couples.
            second = await HurmilaPage(browser, url, downloads, output).open()
            await second.start(None, reload=False)

            # The first tab: select the first and the last couple, copy, remove.
            await first.page.bring_to_front()
            await first.open_couples(close=False)
            await first.keys("Tab", " ", "Control+End", "Control+ ")
            copied = await clipboard_after_copy(first)
            check(copied == f"{archived[0]}\n{archived[2]}", f"the clipboard holds {copied!r}")
            shown = len(await first.windows())
            await first.keys("Delete")
            await first.wait_window(MESSAGE_TITLE, shown)
            await asyncio.sleep(0.2)
            await first.keys("Enter")
            await wait_archive(first, [archived[1]])

            # The second tab adds a couple: the removal stays, the couple is added.
            await second.page.bring_to_front()
            await second.names(*NEW_COUPLE)
            await second.run()
            await wait_archive(second, [archived[1], label(NEW_COUPLE)])

            # Ctrl+Z in the second tab's 99% window brings nothing back.
            await second.open_couples(close=False)
            await second.keys("Control+z")
            await asyncio.sleep(1)
            await wait_archive(second, [archived[1], label(NEW_COUPLE)])
            await browser.send("Target.closeTarget", {"targetId": second.page.target_id})

            await first.page.bring_to_front()
            await rotated_backups(first, [archived[1], label(NEW_COUPLE)])
    finally:
        await browser.close()


def main():
    return test_main("browser removal test", ["SITE", "OUTPUT_FOLDER"], session, 600,
                     "the removal is kept beside the second tab's couple, and five backups rotate")


if __name__ == "__main__":
    sys.exit(main())
