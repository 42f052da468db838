#!/usr/bin/env python3
"""Hurmila's page in a real browser: build-web/site served on 127.0.0.1 and driven in
headless Chromium through the DevTools protocol, beside the Linux build's window
(hurmila_web_reference) put through the same steps. What the page shows (the four
result boxes, read through the clipboard), the hurmila.ini it keeps in IndexedDB and
the tulokset.txt it offers as a download must be the Linux build's, byte for byte.

    python3 tests/web/test_page.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER

The steps: the first visit greets (an answer that no list name makes a 99% couple
with); a run in pairing mode B adds a 99% couple, which the page saves at once; the
greeting is switched off; a reload shows no greeting and the same hurmila.ini; 181 x
181 names make a list too long for its box, offered as tulokset.txt after the message;
a box of 1000 lines is refused and a run that fills the ranking fails, each with its
message box (which must not hang the page); a run is aborted; a second tab and the first each add a couple, and neither drops the
other's; the 99% window opens and closes; a run in pairing mode A with self-pairs;
"&Pois" ends the program and the page says so; a reload starts it again.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import MAIN_TITLE, HurmilaPage, check, latin1, run_reference, test_main  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

GROUP_A = "Matti\nVille Mäki\nPätkä\nÅke"   # Ville Mäki + Vanja scores 99
GROUP_B = "Vanja\nJörö\nEino"
LONG_A = "\n".join(f"Nimi{i:03}ä" for i in range(1, 182))
LONG_B = "\n".join(f"Öljy{i:03}" for i in range(1, 182))
FULL_PAIRS = 181 * 181
TOO_MANY_A = "\n".join(f"Nimi{i}" for i in range(1, 1001))   # one line more than a box holds
ONE_MORE_A = LONG_A + "\nNimi182ä"                           # 182 x 181: the ranking is full
# Two more 99% couples, one for each tab. (A couple already in the archive, in any
# letter case, is not added again.)
TAB2_A, TAB2_B = "Olivia", "Lasse"
TAB1_A, TAB1_B = "Pälvi", "Kalevi"
SELF_A = "Ville Vaara\nAnna\nMatti"         # Anna + Ville Vaara, Matti + Ville Vaara score 99
GREETING_ANSWER = "Matti"

# The Linux build's steps, in the order the page goes through them.
REFERENCE_STEPS = [
    {"start": {"greeting": GREETING_ANSWER}},   # 0
    {"names": [GROUP_A, GROUP_B]},               # 1
    {"run": {}},                                 # 2
    {"settings": {}},                            # 3
    {"toggleGreeting": {}},                      # 4
    {"settings": {}},                            # 5
    {"start": {"greeting": None}},               # 6
    {"settings": {}},                            # 7
    {"names": [LONG_A, LONG_B]},                 # 8
    {"run": {}},                                 # 9
    {"names": [TOO_MANY_A, LONG_B]},             # 10 a box the tables cannot hold
    {"run": {}},                                 # 11
    {"names": [ONE_MORE_A, LONG_B]},             # 12 the 32768th pair
    {"run": {}},                                 # 13
    {"names": [TAB2_A, TAB2_B]},                 # 14 (the second tab)
    {"run": {}},                                 # 15
    {"names": [TAB1_A, TAB1_B]},                 # 16 (the first tab)
    {"run": {}},                                 # 17
    {"settings": {}},                            # 18
    {"names": [SELF_A, ""]},                     # 19
    {"mode": "A", "selfPairs": True},            # 20
    {"run": {}},                                 # 21
    {"settings": {}},                            # 22
    {"close": {}},                               # 23
]

RESULT_BOXES = ("top10", "bottom10", "uncomputable", "all")


def same_results(page_results, reference, step):
    # The boxes hold "\n"; the Linux build's report their CR LF texts.
    for box in RESULT_BOXES:
        expected = reference[box].replace("\r\n", "\n")
        got = page_results[box]
        check(got.rstrip("\n") == expected.rstrip("\n"),
              f"{step}: {box} differs from the Linux build's:\n  page:  {got[:300]!r}\n  Linux: {expected[:300]!r}")


async def session(site, reference, output):
    downloads = os.path.join(output, "downloads")
    os.makedirs(downloads, exist_ok=True)
    browser = await cdp.Browser().start()
    try:
        with cdp.serve(site) as url:
            tab = await HurmilaPage(browser, url, downloads, output).open()

            # The page itself: language, title, icon, the messages for a browser without
            # JavaScript or WebAssembly.
            await tab.page.goto(url + "index.html")
            head = await tab.page.evaluate("""({lang: document.documentElement.lang, title: document.title,
                icon: document.querySelector('link[rel=icon]').href,
                noscript: document.querySelector('noscript').textContent})""")
            check(head["lang"] == "fi" and head["title"] == "Hurmila", f"page head: {head}")
            check("JavaScriptin" in head["noscript"], "no message for a browser without JavaScript")
            icon = await tab.page.evaluate(f"fetch({head['icon']!r}).then(r => r.status + ' ' + r.headers.get('Content-Type'))")
            check(icon.startswith("200 image/svg"), f"the favicon: {icon}")
            loader = await tab.page.evaluate("fetch('hurmila-loader.js').then(r => r.text())")
            check("WebAssemblyä" in loader, "no message for a browser without WebAssembly")

            # 0: first visit, the greeting answered.
            started = await tab.start(GREETING_ANSWER, reload=False)
            check(started["greetingAsked"] and reference[0]["greetingAsked"], "no greeting at the first visit")
            check(not reference[0]["greetingCanAddCouple"], "the greeting's answer can make a 99% couple")
            check(await tab.stored() is None, "hurmila.ini stored though nothing changed")
            print(f"first window {started['times']['firstWindow']:.0f} ms after the page began loading")

            # 1-3: a run in pairing mode B with a 99% couple, stored at once.
            await tab.names(GROUP_A, GROUP_B)
            same_results(await tab.run(), reference[2], "run in pairing mode B")
            await tab.wait_stored(latin1(reference[3]["settings"]))

            # 4-5: the greeting switched off, stored at once.
            await tab.toggle_greeting()
            await tab.wait_stored(latin1(reference[5]["settings"]))

            # 6-7: a reload: no greeting, the same file.
            started = await tab.start(None, reload=True)
            check(not started["greetingAsked"] and not reference[6]["greetingAsked"],
                  "the greeting was shown though switched off")
            await tab.wait_stored(latin1(reference[7]["settings"]))

            # 8-9: a list too long for its box: the message, then tulokset.txt.
            await tab.names(LONG_A, LONG_B)
            long_run = await tab.run(expect_message=True)
            check(reference[9]["messages"] == ["Tulosista tallennettu nimellä 'tulokset.txt'"],
                  f"the Linux build's messages: {reference[9]['messages']}")
            check(long_run["resultsFileName"] == "tulokset.txt", f"download named {long_run['resultsFileName']}")
            check(long_run["resultsFile"] == latin1(reference[9]["resultsFile"]),
                  "tulokset.txt differs from the Linux build's")
            same_results(long_run, reference[9], "the long run")
            print(f"181 x 181 run: {long_run['seconds']:.2f} s in the page, "
                  f"{reference[9]['seconds']:.2f} s in the Linux build")

            # 10-11: a box the name tables cannot hold: the message, nothing changes.
            await tab.names(TOO_MANY_A, LONG_B)
            refused = await tab.run(expect_message=True, download=False)
            check(reference[11]["messages"] == ["Liikaa nimiä: yhdessä laatikossa voi olla enintään 999 riviä."],
                  f"the Linux build's messages: {reference[11]['messages']}")
            same_results(refused, reference[11], "the refused box")

            # 12-13: the 32768th pair, for which the ranking has no room: failure 9.
            await tab.names(ONE_MORE_A, LONG_B)
            failed = await tab.run(expect_message=True, download=False)
            check(reference[13]["messages"] == ["Virhe laskutoimituksessa: 9"],
                  f"the Linux build's messages: {reference[13]['messages']}")
            same_results(failed, reference[13], "the run with the ranking full")

            # The long run again, aborted by "&Keskeytä" as soon as it runs.
            await tab.names(LONG_A, LONG_B)
            aborted = await tab.run_and_abort()
            check(aborted["pairs"] < FULL_PAIRS, f"the abort did not stop the run ({aborted['pairs']} pairs listed)")

            # 14-18: two tabs; each adds a couple; neither drops the other's.
            other = await HurmilaPage(browser, url, downloads, output).open()
            await other.start(None, reload=False)
            await other.names(TAB2_A, TAB2_B)
            same_results(await other.run(), reference[15], "the second tab's run")
            await tab.page.bring_to_front()
            await tab.names(TAB1_A, TAB1_B)
            same_results(await tab.run(), reference[17], "the first tab's run")
            await tab.wait_stored(latin1(reference[18]["settings"]))
            await other.page.send("Page.close")

            # The 99% window opens and closes.
            await tab.open_couples()

            # 19-22: pairing mode A with self-pairs.
            await tab.names(SELF_A, "")
            await tab.choose_pairing_mode_a(self_pairs=True)
            same_results(await tab.run(), reference[21], "run in pairing mode A")
            await tab.wait_stored(latin1(reference[22]["settings"]))

            # 23: "&Pois" ends the program; the page says how to start again.
            notice = await tab.quit()
            check("uudelleen" in notice, f"the page's notice after Pois: {notice!r}")
            await tab.wait_stored(latin1(reference[23]["settings"]))

            # A reload starts the program again, with the archive kept.
            started = await tab.start(None, reload=True)
            check(not started["greetingAsked"], "the greeting came back after Pois")
            await tab.wait_window(MAIN_TITLE)
            await tab.wait_stored(latin1(reference[23]["settings"]))
    finally:
        await browser.close()


async def with_reference(site, program, output):
    reference = run_reference(program, os.path.join(output, "linux"), REFERENCE_STEPS,
                              [os.path.join(ROOT, "data", "hurmila1.lst"), os.path.join(ROOT, "data", "hurmila2.lst")])
    check(" 0 99%" in reference[9]["counters"], "the long run's names make 99% couples (the abort would add some)")
    await session(site, reference, output)


def main():
    return test_main("browser test", ["SITE", "REFERENCE_PROGRAM", "OUTPUT_FOLDER"], with_reference, 900,
                     "the page and the Linux build agree")


if __name__ == "__main__":
    sys.exit(main())
