#!/usr/bin/env python3
"""The archive out of the page and into another, in headless Chromium: a page
archives three couples and offers them as the download "hurmila-arkisto.txt" ("Vie
arkisto…", UTF-8, CR LF: the desktop's bytes); a page of another browser, with
nothing stored, brings that file in through the browser's file picker ("Tuo
arkisto…"), says so, and stores the couples at once; Ctrl+Z in its 99% window takes
the import back, and that is stored too.

    python3 tests/web/test_transfer.py SITE OUTPUT_FOLDER
"""

import asyncio
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import MESSAGE_TITLE, HurmilaPage, check, test_main  # noqa: E402
from test_removal import COUPLES, label, wait_archive  # noqa: E402


async def download(tab, *keys):
    """Presses the keys and takes the download they offer: its name and bytes."""
    tab.browser.drop_events("Browser.downloadWillBegin")
    tab.browser.drop_events("Browser.downloadProgress")
    await tab.keys(*keys)
    begin = await tab.browser.wait_event("Browser.downloadWillBegin", timeout=60)
    done = await tab.browser.wait_event(
        "Browser.downloadProgress",
        predicate=lambda p: p.get("guid") == begin["guid"] and p.get("state") in ("completed", "canceled"),
        timeout=60)
    check(done["state"] == "completed", f"the download was not completed: {done['state']}")
    with open(os.path.join(tab.downloads, begin["guid"]), "rb") as file:
        return begin["suggestedFilename"], file.read()


async def session(site, output):
    downloads = os.path.join(output, "downloads")
    os.makedirs(downloads, exist_ok=True)
    archived = [label(c) for c in COUPLES]
    exported = os.path.abspath(os.path.join(output, "hurmila-arkisto.txt"))
    with cdp.serve(site) as url:
        browser = await cdp.Browser().start()
        try:
            first = await HurmilaPage(browser, url, downloads, output).open()
            await first.start(None, reload=False)
            for couple in COUPLES:
                await first.names(*couple)
                await first.run()
            await wait_archive(first, archived)
            # "&Ohje", "&Vie arkisto…".
            name, data = await download(first, "Alt+o", "v")
            check(name == "hurmila-arkisto.txt", f"the download is named {name!r}")
            expected = "".join(line + "\r\n" for line in archived).encode("utf-8")
            check(data == expected, f"the download holds {data!r}")
            with open(exported, "wb") as file:
                file.write(data)
        finally:
            await browser.close()

        # Another browser: nothing stored.
        browser = await cdp.Browser().start()
        try:
            second = await HurmilaPage(browser, url, downloads, output).open()
            await second.start(None, reload=False)
            await second.page.send("Page.setInterceptFileChooserDialog", {"enabled": True})
            shown = len(await second.windows())
            # "&Ohje", "T&uo arkisto…": the 99% window, then the browser's picker.
            await second.keys("Alt+o", "u")
            chooser = await browser.wait_event("Page.fileChooserOpened", second.page.session, timeout=60)
            await second.page.send("DOM.setFileInputFiles",
                                   {"files": [exported], "backendNodeId": chooser["backendNodeId"]})
            await second.wait_window(MESSAGE_TITLE, shown)
            await asyncio.sleep(0.2)
            await second.keys("Enter")
            await wait_archive(second, archived)
            # The keys are the 99% window's again: Ctrl+Z takes the import back.
            await asyncio.sleep(0.3)
            await second.keys("Control+z")
            await wait_archive(second, [])
        finally:
            await browser.close()


def main():
    return test_main("browser transfer test", ["SITE", "OUTPUT_FOLDER"], session, 600,
                     "the archive went out of one page and into another, and the import was taken back")


if __name__ == "__main__":
    sys.exit(main())
