#!/usr/bin/env python3
"""The web build's sizes and times (a report, not a test: nothing here passes or
fails on a figure).

    python3 bench/web/report.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER [ROUNDS]

- Transferred size: each file of the site as a server sends it with brotli and
  with gzip (its NAME.br and NAME.gz, or the file itself where it has none), and
  their sums.
- Start: in headless Chromium with a fresh profile, from the start of the page's
  load to the program's first window (the greeting's input box), ROUNDS first
  visits; and the same at a second visit (the site then comes from the service
  worker and the browser may have kept the compiled module).
- A full 181 x 181 run (32761 pairs, the list offered as tulokset.txt): from the
  run button's press to its message box in the page, against the same run (the
  button's click to its return) of the Linux build's window (hurmila_web_reference):
  the first run after a first visit (the browser still compiles the busy parts of
  the module for speed while it runs), a second run in the same page, and the first
  run of a second visit; ROUNDS each, and the Linux build's first and later runs.
- Lighthouse (npm, where HURMILA_LIGHTHOUSE names its command; scripts/web.sh
  --report installs it): its scores and times for a phone (its slow 4G and a
  processor slowed 4 times) and for a desktop, one run each.
"""

import asyncio
import json
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

import cdp  # noqa: E402
from hurmilapage import MESSAGE_TITLE, HurmilaPage, run_reference  # noqa: E402

LONG_A = "\n".join(f"Nimi{i:03}ä" for i in range(1, 182))
LONG_B = "\n".join(f"Öljy{i:03}" for i in range(1, 182))


def sizes(site):
    """(name, bytes, as sent with gzip, as sent with brotli) for each file."""
    rows = []
    for name in sorted(os.listdir(site)):
        if name.endswith((".gz", ".br")):
            continue
        path = os.path.join(site, name)
        raw = os.path.getsize(path)
        packed = [os.path.getsize(path + s) if os.path.exists(path + s) else raw for s in (".gz", ".br")]
        rows.append((name, raw, *packed))
    return rows


# What a first visit downloads before the first window: the page, its scripts and the
# program (the icons only when the page is installed), and beside them the faces the
# windows use; and after it, the faces for the scripts the others lack.
FIRST_WINDOW_CODE = ("index.html", "overlay.js", "hurmila-loader.js", "hurmila.js", "hurmila.wasm", "hurmila.svg",
                     "hurmila.webmanifest")
FIRST_WINDOW_FACES = ("LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-BoldItalic.ttf",
                      "LiberationMono-Regular.ttf", "LiberationSerif-BoldItalic.ttf", "Vera.ttf")
AFTER_FIRST_WINDOW = ("DejaVuSans.ttf", "DejaVuSansMono.ttf")


def lighthouse(site, output):
    """Lighthouse's figures for a phone and a desktop, or None without Lighthouse."""
    command = os.environ.get("HURMILA_LIGHTHOUSE")
    if not command or not os.path.exists(command):
        return None
    figures = {}
    with cdp.serve(site) as url:
        for device, options in (("phone", []), ("desktop", ["--preset=desktop"])):
            path = os.path.join(output, f"lighthouse-{device}.json")
            flags = "--headless=new --disable-gpu" + (" --no-sandbox" if os.geteuid() == 0 else "")
            subprocess.run([command, url, "--quiet", "--output=json", f"--output-path={path}",
                            f"--chrome-flags={flags}", *options],
                           env=dict(os.environ, CHROME_PATH=cdp.chromium_path()), check=True, timeout=600)
            with open(path, encoding="utf-8") as file:
                report = json.load(file)
            audits = report["audits"]
            figures[device] = {
                "scores": {name: category["score"] for name, category in report["categories"].items()},
                "times": {name: audits[name]["numericValue"] / 1000 for name in
                          ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                           "interactive", "speed-index") if name in audits},
            }
    return figures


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
    figures = {"start": [], "start again": [], "first run": [], "second run": [], "run again": []}
    with cdp.serve(site) as url:
        for _ in range(rounds):
            # A fresh profile each time: nothing cached, no settings stored.
            browser = await cdp.Browser().start()
            try:
                tab = await HurmilaPage(browser, url, downloads, output).open()
                for visit in ("first", "second"):
                    if visit == "first":
                        times = await tab.load()
                    else:
                        await tab.page.goto(url)
                        await tab.page.wait_for("window.hurmilaPage && hurmilaPage.windows.length > 0", 120)
                        times = await tab.page.evaluate("hurmilaPage.times")
                    figures["start" if visit == "first" else "start again"].append(
                        times["firstWindow"] - times["loadStart"])
                    await tab.keys("Escape")
                    await tab.wait_window("//muLoTech Hurmila!")
                    await asyncio.sleep(0.5)
                    await tab.names(LONG_A, LONG_B)
                    figures["first run" if visit == "first" else "run again"].append(await timed_run(tab))
                    await tab.keys("Enter")
                    await asyncio.sleep(1)
                    if visit == "first":
                        # From Command1 round to group A's box, and the run once more.
                        await tab.keys(*["Tab"] * 7)
                        figures["second run"].append(await timed_run(tab))
                        await tab.keys("Enter")
                        # The service worker's copy of the site, and the browser's of the
                        # compiled module, are made meanwhile.
                        await asyncio.sleep(3)
            finally:
                await browser.close()
    return figures


def main():
    if len(sys.argv) not in (4, 5):
        print("usage: report.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER [ROUNDS]", file=sys.stderr)
        return 2
    site, program, output = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) == 5 else 5
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)

    print("Transferred size (as a server sends the site's .br and .gz files):")
    rows = sizes(site)
    for name, raw, gz, br in rows:
        print(f"  {name:22} {raw:>10,} bytes  {gz:>10,} gzip  {br:>10,} brotli")
    print(f"  {'together':22} {sum(r[1] for r in rows):>10,} bytes  {sum(r[2] for r in rows):>10,} gzip"
          f"  {sum(r[3] for r in rows):>10,} brotli")
    for what, names in (("code, first window", FIRST_WINDOW_CODE), ("faces, first window", FIRST_WINDOW_FACES),
                        ("all, first window", FIRST_WINDOW_CODE + FIRST_WINDOW_FACES),
                        ("after it", AFTER_FIRST_WINDOW)):
        part = [r for r in rows if r[0] in names]
        print(f"  {what:22} {sum(r[1] for r in part):>10,} bytes  {sum(r[2] for r in part):>10,} gzip"
              f"  {sum(r[3] for r in part):>10,} brotli")

    found = lighthouse(site, output)
    if found:
        print("Lighthouse (one run each):")
        for device, figures in found.items():
            scores = ", ".join(f"{name} {score:.2f}" for name, score in figures["scores"].items()
                               if score is not None)
            times = ", ".join(f"{name} {value:.1f} s" for name, value in figures["times"].items())
            print(f"  {device}: {scores}; {times}")

    steps = [{"start": {"greeting": None}}, {"names": [LONG_A, LONG_B]}]
    steps += [{"run": {}}] * rounds
    reference = run_reference(program, os.path.join(output, "linux"), steps,
                              [os.path.join(ROOT, "data", "hurmila1.lst"), os.path.join(ROOT, "data", "hurmila2.lst")])
    linux_runs = [step["seconds"] for step in reference[2:]]

    page = asyncio.run(page_figures(site, output, rounds))
    print("Page load to the first window (headless Chromium, software WebGL):")
    print("  first visit:   " + summary(page["start"], "ms", 0))
    print("  second visit:  " + summary(page["start again"], "ms", 0))
    print("181 x 181 run:")
    print("  Linux build, first run:   " + f"{linux_runs[0]:.3f} s")
    print("  Linux build, later runs:  " + summary(linux_runs[1:] or linux_runs, "s", 3))
    linux = statistics.median(linux_runs)
    for key, what in (("first run", "page, first run"), ("second run", "page, second run"),
                      ("run again", "page, second visit")):
        values = page[key]
        print(f"  {what + ':':26}" + summary(values, "s", 3)
              + f", {statistics.median(values) / linux:.1f} times the Linux build's median")
    return 0


if __name__ == "__main__":
    sys.exit(main())
