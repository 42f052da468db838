#!/usr/bin/env python3
"""The web build's sizes and times (a report, not a test: nothing here passes or
fails on a figure).

    python3 bench/web/report.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER [ROUNDS]

- Transferred size: each file of the site gzipped (gzip -9, as a server compresses
  it), and their sum.
- Start: in headless Chromium with a fresh profile, from the start of the page's
  load to the program's first window (the greeting's input box), ROUNDS loads.
- A full 181 x 181 run (32761 pairs, the list offered as tulokset.txt): from the
  run button's press to its message box in the page, against the same run (the
  button's click to its return) of the Linux build's window (hurmila_web_reference),
  ROUNDS runs each.
"""

import asyncio
import gzip
import os
import shutil
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import cdp  # noqa: E402
from hurmilapage import MESSAGE_TITLE, HurmilaPage, run_reference  # noqa: E402

LONG_A = "\n".join(f"Nimi{i:03}ä" for i in range(1, 182))
LONG_B = "\n".join(f"Öljy{i:03}" for i in range(1, 182))


def sizes(site):
    rows = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as file:
            data = file.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def summary(values, unit, digits):
    return (f"median {statistics.median(values):.{digits}f} {unit} "
            f"(min {min(values):.{digits}f}, max {max(values):.{digits}f}, {len(values)} rounds)")


async def timed_run(tab):
    """Seconds from the run button's press to the run's message box. The button is
    pressed with Space (it clicks as the key comes up), not with its access key,
    which clicks only after showing the button pressed for a moment."""
    shown = len(await tab.windows())
    await tab.keys(*["Tab"] * 4)  # from group A's box to Command1
    await tab.page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": " ", "code": "Space",
                                                   "windowsVirtualKeyCode": 32, "text": " "})
    started = await tab.page.evaluate("performance.now()")
    await tab.page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": " ", "code": "Space",
                                                   "windowsVirtualKeyCode": 32})
    index = await tab.wait_window(MESSAGE_TITLE, shown, 300)
    return ((await tab.windows())[index]["time"] - started) / 1000


async def page_figures(site, output, rounds):
    downloads = os.path.join(output, "downloads")
    os.makedirs(downloads, exist_ok=True)
    starts, runs = [], []
    with cdp.serve(site) as url:
        for _ in range(rounds):
            # A fresh profile each time: nothing cached, no settings stored.
            browser = await cdp.Browser().start()
            try:
                tab = await HurmilaPage(browser, url, downloads, output).open()
                times = await tab.load()
                starts.append(times["firstWindow"] - times["loadStart"])
                await tab.keys("Escape")
                await tab.wait_window("//muLoTech Hurmila!")
                await tab.names(LONG_A, LONG_B)
                runs.append(await timed_run(tab))
            finally:
                await browser.close()
    return starts, runs


def main():
    if len(sys.argv) not in (4, 5):
        print("usage: report.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER [ROUNDS]", file=sys.stderr)
        return 2
    site, program, output = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) == 5 else 5
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)

    print("Transferred size (gzip -9):")
    rows = sizes(site)
    for name, raw, packed in rows:
        print(f"  {name:20} {raw:>10,} bytes  {packed:>10,} gzipped")
    print(f"  {'together':20} {sum(r for _, r, _ in rows):>10,} bytes  {sum(p for _, _, p in rows):>10,} gzipped")

    steps = [{"start": {"greeting": None}}, {"names": [LONG_A, LONG_B]}]
    steps += [{"run": {}}] * rounds
    reference = run_reference(program, os.path.join(output, "linux"), steps,
                              [os.path.join(ROOT, "data", "hurmila1.lst"), os.path.join(ROOT, "data", "hurmila2.lst")])
    linux_runs = [step["seconds"] for step in reference[2:]]

    starts, runs = asyncio.run(page_figures(site, output, rounds))
    print("Page load to the first window (headless Chromium, software WebGL): " + summary(starts, "ms", 0))
    print("181 x 181 run, page:        " + summary(runs, "s", 3))
    print("181 x 181 run, Linux build: " + summary(linux_runs, "s", 3))
    print(f"The page takes {statistics.median(runs) / statistics.median(linux_runs):.1f} times as long")
    return 0


if __name__ == "__main__":
    sys.exit(main())
