#!/usr/bin/env python3
"""Hurmila's page for everyone, in headless Chromium, each case driven the way a
device drives it (tests/web/cdp.py), beside the Linux build's window put through the
same steps (hurmila_web_reference):

- a phone (a 390 x 844 touch viewport): every control of the main window inside the
  viewport, upright and turned; a finger's drag scrolls a box; taps on the boxes bring the page's text area (the on-screen keyboard) up,
  names arrive through Input.insertText and IME composition, a tap on "Laske!" puts
  the keyboard away and runs; the results are the Linux build's;
- a screen reader: the page's accessibility tree (Accessibility.getFullAXTree and
  queryAXTree) holds the greeting, its message box, the main window and the 99%
  window with the names, roles and descriptions of the Linux build's accessible
  tree, follows the focus, announces the message box; a run done through it shows
  the Linux build's results, and its menu ends the program;
- zoom: pixel-ratio steps 100 -> 125 -> 200 -> 100 % while the page runs leave the
  picture a fresh load at each ratio shows; at 200 % in a 1280 x 900 window the
  whole window can be scrolled to.

    python3 tests/web/test_access.py SITE REFERENCE_PROGRAM OUTPUT_FOLDER
"""

import asyncio
import base64
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import (COUPLES_TITLE, GREETING_TITLE, MAIN_TITLE, MESSAGE_TITLE,  # noqa: E402
                         HurmilaPage, StepFailed, check, run_reference, test_main)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

GREETING_ANSWER = "Matti"
GROUP_A = "Matti\nMäkelä"
GROUP_B = "Vanja"

REFERENCE_STEPS = [
    {"start": {"greeting": GREETING_ANSWER}},   # 0
    {"accessTree": {}},                         # 1 the main window
    {"names": [GROUP_A, GROUP_B]},              # 2
    {"run": {}},                                # 3
    {"couples": {}},                            # 4
    {"accessTree": {}},                         # 5 with the 99% window
    {"closeCouples": {}},                       # 6
]

# The program's roles (QAccessible::Role) as Chromium's tree names the page's ARIA
# elements.
AX_ROLES = {
    0x02: "menubar", 0x03: "scrollbar", 0x08: "alertdialog", 0x09: "dialog", 0x0C: "menuitem",
    0x10: "group", 0x14: "group", 0x17: "status", 0x21: "list", 0x22: "listitem", 0x28: "image",
    0x29: "LabelText",
    0x2A: "textbox", 0x2B: "button", 0x2C: "checkbox", 0x2D: "radio",
}

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
# axe-core (npm, installed by scripts/web.sh).
AXE = os.environ.get("HURMILA_AXE") or os.path.join(ROOT, "build-web", "node", "node_modules", "axe-core",
                                                    "axe.min.js")
DESKTOP = {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False}


def crlf_free(text):
    return text.replace("\r\n", "\n").rstrip("\n")


# --- the page's mirror and its accessibility tree ------------------------------------

async def controls(page):
    """The mirrored controls: role, name, place (canvas CSS pixels), state."""
    return await page.evaluate("hurmilaOverlay.controls()")


async def control(page, name, role):
    for c in await controls(page):
        if c["name"] == name and c["role"] == role:
            return c
    raise StepFailed(f"no {role} '{name}' on the page; it has "
                     f"{[(c['role'], c['name']) for c in await controls(page)][:60]}")


async def viewport(page):
    return await page.evaluate("""(() => { const o = document.getElementById('screen').getBoundingClientRect();
        return {left: o.left, top: o.top, x: visualViewport.offsetLeft, y: visualViewport.offsetTop,
                width: visualViewport.width, height: visualViewport.height, scale: visualViewport.scale}; })()""")


async def tap(page, c):
    """A finger's tap on the middle of a control (the protocol takes CSS pixels of the
    visual viewport, unscaled)."""
    v = await viewport(page)
    x = v["left"] + c["rect"][0] + c["rect"][2] / 2 - v["x"]
    y = v["top"] + c["rect"][1] + c["rect"][3] / 2 - v["y"]
    await page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    await page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    await asyncio.sleep(0.3)


async def type_then_tap(page, text, c):
    """Text typed into the page's text area and, in the same task of the page (before
    the program can have taken the text in), a finger's tap on the middle of a
    control."""
    await page.evaluate("""((text, x, y) => {
        const input = document.getElementById('keyboard-input');
        const canvas = document.getElementById('screen');
        input.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertText', data: text,
                                                           bubbles: true, cancelable: true}));
        const r = canvas.getBoundingClientRect();
        const at = {clientX: r.left + x, clientY: r.top + y, pageX: r.left + x + scrollX, pageY: r.top + y + scrollY,
                    screenX: r.left + x, screenY: r.top + y};
        const touch = new Touch(Object.assign({identifier: 31, target: canvas}, at));
        for (const [type, touches] of [['touchstart', [touch]], ['touchend', []]])
            canvas.dispatchEvent(new TouchEvent(type, {touches: touches, targetTouches: touches, changedTouches: [touch],
                                                       bubbles: true, cancelable: true}));
    })(%s, %s, %s)""" % (json.dumps(text), c["rect"][0] + c["rect"][2] / 2, c["rect"][1] + c["rect"][3] / 2))
    await asyncio.sleep(0.3)


async def active_element(page):
    return await page.evaluate("document.activeElement && document.activeElement.id")


async def ax_nodes(page):
    """The page's accessibility tree, the nodes not ignored, in document order, each
    as (role, name, description, value, properties, depth)."""
    tree = await page.send("Accessibility.getFullAXTree")
    nodes = {n["nodeId"]: n for n in tree["nodes"]}
    out = []

    def walk(node_id, depth, in_text):
        n = nodes[node_id]
        if not n.get("ignored"):
            props = {p["name"]: p["value"] for p in n.get("properties", [])}
            out.append({"role": n["role"]["value"], "name": n.get("name", {}).get("value", ""),
                        "description": n.get("description", {}).get("value", ""),
                        "value": (n.get("value") or {}).get("value"), "props": props, "depth": depth,
                        "backend": n.get("backendDOMNodeId"), "inText": in_text})
            depth += 1
            in_text = in_text or n["role"]["value"] == "textbox"
        for child in n.get("childIds", []):
            if child in nodes:
                walk(child, depth, in_text)

    walk(tree["nodes"][0]["nodeId"], 0, False)
    return out


async def accessible(page, what):
    """axe-core, run in the page, finds no violation, and nothing but a text box (and
    its own text) is exposed as editable."""
    if not await page.evaluate("typeof axe === 'object'"):
        with open(AXE, encoding="utf-8") as file:
            await page.evaluate(file.read() + "; 1")
    violations = await page.evaluate("""axe.run(document, {resultTypes: ['violations']}).then(r =>
        r.violations.map(v => ({rule: v.id, impact: v.impact,
                                nodes: v.nodes.slice(0, 4).map(n => n.target.join(' ') + ' ' + n.html.slice(0, 120))})))""")
    check(not violations, f"{what}: axe-core finds {json.dumps(violations, ensure_ascii=False)}")
    editable = [(n["role"], n["name"]) for n in await ax_nodes(page)
                if "editable" in n["props"] and n["role"] != "textbox" and not n["inText"]]
    check(not editable, f"{what}: exposed as editable: {editable}")


def window_subtree(nodes, title, role="dialog"):
    for i, n in enumerate(nodes):
        if n["role"] == role and n["name"] == title:
            sub = [n]
            for m in nodes[i + 1:]:
                if m["depth"] <= n["depth"]:
                    break
                sub.append(m)
            return sub
    raise StepFailed(f"no {role} '{title}' in the page's accessibility tree: "
                     f"{[(n['role'], n['name']) for n in nodes if n['role'] in ('dialog', 'alertdialog')]}")


def same_tree(nodes, reference_window, what):
    """Every named node of the Linux build's window is in the page's tree, in the same
    order, with the same role and description."""
    sub = window_subtree(nodes, reference_window["title"])
    at = 0
    for role, name, description in reference_window["nodes"]:
        if not name:
            continue
        expected = AX_ROLES.get(role)
        check(expected is not None, f"{what}: no page role for the program's role {role:#x} ('{name}')")
        while at < len(sub) and not (sub[at]["role"] == expected and sub[at]["name"] == name):
            at += 1
        check(at < len(sub), f"{what}: no {expected} '{name}' (in order) in the page's tree")
        check(sub[at]["description"] == description,
              f"{what}: {expected} '{name}' is described as {sub[at]['description']!r}, "
              f"the Linux build's as {description!r}")
        at += 1


async def focused_control(page):
    """The element the focused DOM element names as its active descendant: the
    control a screen reader is on."""
    for n in await ax_nodes(page):
        if n["props"].get("focused", {}).get("value") and "activedescendant" in n["props"]:
            related = n["props"]["activedescendant"].get("relatedNodes", [])
            if related:
                return await page.evaluate(
                    f"document.getElementById({json.dumps(related[0]['idref'])}).getAttribute('aria-label')")
    return None


async def box_value(page, name):
    """A text box's text as the accessibility tree gives it."""
    document = await page.send("DOM.getDocument", {"depth": 0})
    found = await page.send("Accessibility.queryAXTree", {
        "backendNodeId": document["root"]["backendNodeId"], "accessibleName": name, "role": "textbox"})
    for node in found["nodes"]:
        if not node.get("ignored"):
            return (node.get("value") or {}).get("value") or ""
    raise StepFailed(f"queryAXTree finds no text box '{name}'")


async def wait_results(page, reference, what, timeout=60):
    loop = asyncio.get_running_loop()
    deadline = loop.time() + timeout
    expected = crlf_free(reference["top10"])
    while True:
        got = crlf_free(await box_value(page, "TOP-10"))
        if got == expected:
            all_results = crlf_free(await box_value(page, "Kaikki tulokset..."))
            check(all_results == crlf_free(reference["all"]),
                  f"{what}: the full list differs from the Linux build's: {all_results!r}")
            return
        if loop.time() > deadline:
            raise StepFailed(f"{what}: TOP-10 shows {got!r}, the Linux build's {expected!r}")
        await asyncio.sleep(0.2)


# --- the cases ------------------------------------------------------------------------

async def phone(browser, url, output, reference):
    tab = await HurmilaPage(browser, url, output, output).open()
    page = tab.page
    await page.send("Emulation.setDeviceMetricsOverride", PHONE)
    await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    await tab.load()
    await tab.wait_window(GREETING_TITLE)
    await asyncio.sleep(0.5)

    # The greeting: a tap on its box, the name from the keyboard, a tap on OK. A word
    # typed, the keyboard's "select all" and Backspace leave the box empty; a tap at
    # the place of the last one long after it is no double tap (which would select
    # the word, for the next letters to replace).
    greeting_box = await control(page, "Anna nimesi?", "textbox")
    await tap(page, greeting_box)
    check(await active_element(page) == "keyboard-input", "a tap on the greeting's box brought no keyboard up")
    await page.send("Input.insertText", {"text": "Väärä nimi"})
    await page.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Unidentified", "commands": ["selectAll"]})
    await page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Unidentified"})
    await backspace(page)
    await asyncio.sleep(0.5)
    check(await box_value(page, "Anna nimesi?") == "",
          f"select all and Backspace left {await box_value(page, 'Anna nimesi?')!r} in the greeting's box")
    await page.send("Input.insertText", {"text": GREETING_ANSWER[:3]})
    await asyncio.sleep(1.5)
    await tap(page, greeting_box)
    await page.send("Input.insertText", {"text": GREETING_ANSWER[3:]})
    await asyncio.sleep(0.5)
    check(await box_value(page, "Anna nimesi?") == GREETING_ANSWER,
          f"a second tap 1.5 s later counted as a double tap: the box holds {await box_value(page, 'Anna nimesi?')!r}")
    await tap(page, await control(page, "OK", "button"))
    await tab.wait_window(MESSAGE_TITLE)
    await asyncio.sleep(0.5)
    await tap(page, await control(page, "OK", "button"))
    await tab.wait_window(MAIN_TITLE)
    await asyncio.sleep(1)

    # Every control of the window inside the visual viewport, upright and turned.
    await all_inside(page, "upright")
    await accessible(page, "the phone's main window")
    await page.screenshot(os.path.join(output, "phone.png"))
    await page.send("Emulation.setDeviceMetricsOverride", dict(PHONE, width=PHONE["height"], height=PHONE["width"],
                    screenOrientation={"type": "landscapePrimary", "angle": 90}))
    await asyncio.sleep(1.5)
    await all_inside(page, "turned")
    await page.screenshot(os.path.join(output, "phone-turned.png"))
    await page.send("Emulation.setDeviceMetricsOverride", dict(PHONE, screenOrientation={"type": "portraitPrimary",
                                                                                         "angle": 0}))
    await asyncio.sleep(1.5)
    await all_inside(page, "upright again")

    # Group A: "Matti" from the keyboard, Enter, then "Mäkelä" composed.
    await tap(page, await control(page, "Syötä nimet: joukko A", "textbox"))
    check(await active_element(page) == "keyboard-input", "a tap on group A's box brought no keyboard up")
    for letter in "Matti":   # as fast as the protocol sends them, each its own input
        await page.send("Input.insertText", {"text": letter})
    await page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Enter", "code": "Enter",
                                               "windowsVirtualKeyCode": 13, "text": "\r"})
    await page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Enter", "code": "Enter",
                                               "windowsVirtualKeyCode": 13})
    for step in ("M", "Ma", "Mä", "Mäk", "Mäke", "Mäkel"):
        await page.send("Input.imeSetComposition", {"text": step, "selectionStart": len(step),
                                                    "selectionEnd": len(step)})
    await page.send("Input.insertText", {"text": "Mäkel"})
    # The last letter, and at once a tap on group B's box: the text goes through the
    # program's queue of edits, the tap straight through the platform's touch events,
    # and still the letter lands in group A's box, where it was typed. (It is typed
    # once the text area holds the Enter key's line break, which only the program's
    # word of the box's text brings.)
    box_b = await control(page, "Syötä nimet: joukko B", "textbox")
    await page.wait_for("document.getElementById('keyboard-input').value == %s" % json.dumps(GROUP_A[:-1]), 10)
    await type_then_tap(page, "ä", box_b)
    check(await active_element(page) == "keyboard-input", "a tap on group B's box brought no keyboard up")
    check(crlf_free(await box_value(page, "Syötä nimet: joukko A")) == GROUP_A,
          f"typed right before the tap, group A's box holds {await box_value(page, 'Syötä nimet: joukko A')!r}")
    # Group B pasted from the phone's own menu (the browser's paste command, into the
    # text area), and a typo mended with Backspace.
    await page.evaluate("navigator.clipboard.writeText('Vanjaa')")
    await page.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Unidentified", "commands": ["paste"]})
    await page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Unidentified"})
    await backspace(page)
    # The caret put after the first letter in the keyboard's text (a long press, its
    # cursor keys): Backspace deletes there, and the letter typed again goes there.
    await page.evaluate("document.getElementById('keyboard-input').setSelectionRange(1, 1), 1")
    await asyncio.sleep(0.2)
    await backspace(page)
    await asyncio.sleep(0.5)
    check(crlf_free(await box_value(page, "Syötä nimet: joukko B")) == GROUP_B[1:],
          f"Backspace after the caret moved left group B's box {await box_value(page, 'Syötä nimet: joukko B')!r}")
    await page.send("Input.insertText", {"text": GROUP_B[0]})
    await asyncio.sleep(0.5)
    check(crlf_free(await box_value(page, "Syötä nimet: joukko A")) == GROUP_A,
          f"group A's box holds {await box_value(page, 'Syötä nimet: joukko A')!r}")
    check(crlf_free(await box_value(page, "Syötä nimet: joukko B")) == GROUP_B,
          f"group B's box holds {await box_value(page, 'Syötä nimet: joukko B')!r}")

    # "Laske!": the keyboard goes away, the results come.
    await tap(page, await control(page, "Laske!", "button"))
    check(await active_element(page) != "keyboard-input", "the keyboard stayed up after a tap on Laske!")
    await wait_results(page, reference[3], "the phone's run")

    # A finger dragged up over group B's box, filled with more names than it shows,
    # scrolls it down.
    box = await control(page, "Syötä nimet: joukko B", "textbox")
    await tap(page, box)
    await page.send("Input.insertText", {"text": "\n" + "\n".join(f"Nimi{i}" for i in range(30))})
    await page.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Home", "code": "Home",
                                               "windowsVirtualKeyCode": 36, "modifiers": 2})
    await page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Home", "code": "Home",
                                               "windowsVirtualKeyCode": 36, "modifiers": 2})
    await asyncio.sleep(0.5)
    before = await scroll_value(page, box)
    v = await viewport(page)
    x = v["left"] + box["rect"][0] + box["rect"][2] / 3 - v["x"]
    y = v["top"] + box["rect"][1] + box["rect"][3] * 3 / 4 - v["y"]
    await page.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    for step in range(1, 11):
        await page.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [{"x": x, "y": y - 8 * step}]})
    await page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    await asyncio.sleep(0.5)
    after = await scroll_value(page, box)
    check(before == 0 and after > before, f"a drag over group B's box left its scroll bar at {after} (from {before})")
    await page.send("Page.close")


async def backspace(page):
    await page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Backspace", "code": "Backspace",
                                               "windowsVirtualKeyCode": 8})
    await page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Backspace", "code": "Backspace",
                                               "windowsVirtualKeyCode": 8})


async def phone_starts(browser, url, output, starts=10):
    """The main window lies wholly on a phone's screen after the greeting, however the
    start's steps fall in time: a mid-range phone's processor (4 times slower)."""
    tab = await HurmilaPage(browser, url, output, output).open()
    page = tab.page
    await page.send("Emulation.setDeviceMetricsOverride", PHONE)
    await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    await page.send("Emulation.setCPUThrottlingRate", {"rate": 4})
    for start in range(starts):
        await tab.start(GREETING_ANSWER, reload=start > 0)
        await asyncio.sleep(1.5)
        await all_inside(page, f"start {start + 1} of {starts} with the processor slowed 4 times")
    await page.send("Page.close")


async def all_inside(page, what):
    v = await viewport(page)
    check(v["scale"] < 1, f"{what}: the page was not scaled to fit the phone: {v}")
    for c in await controls(page):
        r = c["rect"]
        if not r or r[2] <= 0 or r[3] <= 0:
            continue
        left, top = v["left"] + r[0] - v["x"], v["top"] + r[1] - v["y"]
        check(left >= -0.5 and top >= -0.5 and left + r[2] <= v["width"] + 0.5 and top + r[3] <= v["height"] + 0.5,
              f"{what}: {c['role']} '{c['name']}' at {r} lies outside the phone's viewport {v}")


async def scroll_value(page, box):
    """Where the vertical scroll bar inside a box stands."""
    for c in await controls(page):
        r = c["rect"]
        if c["role"] == "scrollbar" and r and box["rect"][0] <= r[0] < box["rect"][0] + box["rect"][2] \
                and box["rect"][1] <= r[1] < box["rect"][1] + box["rect"][3]:
            return c.get("current", 0)
    raise StepFailed("no scroll bar in the box")


async def screen_reader(browser, url, output, reference):
    tab = await HurmilaPage(browser, url, output, output).open()
    page = tab.page
    await page.send("Emulation.setDeviceMetricsOverride", DESKTOP)
    await tab.load()
    await tab.wait_window(GREETING_TITLE)
    await asyncio.sleep(0.5)

    # The greeting: its box named by its label, focused.
    nodes = await ax_nodes(page)
    greeting = window_subtree(nodes, GREETING_TITLE)
    check(any(n["role"] == "textbox" and n["name"] == "Anna nimesi?" for n in greeting),
          f"the greeting's box is not in the tree: {[(n['role'], n['name']) for n in greeting]}")
    check(await focused_control(page) == "Anna nimesi?", "the greeting's box does not have the focus")
    await accessible(page, "the greeting")
    await page.type(GREETING_ANSWER)
    await tab.keys("Enter")
    await tab.wait_window(MESSAGE_TITLE)
    await asyncio.sleep(0.5)

    # The verdict: a message box, announced, its OK focused, the greeting behind it
    # out of the tree.
    await message_box(page, "the verdict", [GREETING_TITLE])
    await tab.keys("Enter")
    await tab.wait_window(MAIN_TITLE)
    await asyncio.sleep(1)
    said = await page.evaluate("document.getElementById('announce').textContent")
    check(said == "", f"the live region still holds {said!r} after the verdict closed")
    await accessible(page, "the main window")

    # The main window as the Linux build's tree has it; the focus in group A's box and
    # following Tab.
    same_tree(await ax_nodes(page), reference[1]["windows"][0], "the main window")
    check(await focused_control(page) == "Syötä nimet: joukko A",
          f"the focus is not in group A's box but on {await focused_control(page)!r}")
    await tab.keys("Tab")
    await asyncio.sleep(0.3)
    check(await focused_control(page) == "Syötä nimet: joukko B",
          f"after Tab the tree's focus is on {await focused_control(page)!r}")
    await tab.keys("Shift+Tab")
    await asyncio.sleep(0.3)

    # A run: the names typed ("Mäkelä" with a dead key's composition, as a keyboard
    # layout without "ä" types it, and text that comes as input alone, as an emoji
    # panel or dictation sends it), "Laske!" pressed as a screen reader does (the
    # element's default action), the results read from the tree.
    await tab.keys("Control+a", "Delete")
    await page.send("Input.insertText", {"text": "Matti\nM"})
    for rest in ("", "kel"):
        await page.type(rest)
        await page.send("Input.imeSetComposition", {"text": "\u00a8", "selectionStart": 1, "selectionEnd": 1})
        await page.send("Input.insertText", {"text": "ä"})
    await asyncio.sleep(0.5)
    check(crlf_free(await box_value(page, "Syötä nimet: joukko A")) == GROUP_A,
          f"group A's box holds {await box_value(page, 'Syötä nimet: joukko A')!r} after input and composition")
    await tab.keys("Tab")
    await tab.paste(GROUP_B)
    await tab.keys("Shift+Tab")
    await activate(page, "button", "Laske!")
    await wait_results(page, reference[3], "the screen reader's run")

    # The 99% window, then closed through its button's default action.
    shown = len(await tab.windows())
    await tab.keys("Alt+h", "ArrowDown", "Enter")
    await tab.wait_window(COUPLES_TITLE, shown)
    await asyncio.sleep(1)
    couples = next(w for w in reference[5]["windows"] if w["title"] == COUPLES_TITLE)
    same_tree(await ax_nodes(page), couples, "the 99% window")
    await accessible(page, "the 99% window")
    await activate(page, "button", "Sulje")
    await page.wait_for(f"!hurmilaOverlay.controls().some(c => c.window && c.name == {json.dumps(COUPLES_TITLE)})", 10)

    # A list too long: the run's message box, twice the same, announced each time.
    await tab.paste("\n".join(f"Nimi{i}" for i in range(1000)))
    for time in ("first", "second"):
        shown = len(await tab.windows())
        await tab.keys("Alt+l")
        await tab.wait_window(MESSAGE_TITLE, shown)
        await asyncio.sleep(0.5)
        await message_box(page, f"the run's message, the {time} time", [MAIN_TITLE])
        await tab.keys("Enter")
        await page.wait_for("document.getElementById('announce').textContent == ''", 10)

    # The program closed from its menu, through the tree: the menu opens, "Pois" ends it.
    await activate(page, "menuitem", "Hurmila!")
    await page.wait_for("hurmilaOverlay.controls().some(c => c.role == 'menuitem' && c.name == 'Pois')", 10)
    await activate(page, "menuitem", "Pois")
    await page.wait_for("hurmilaPage.state == 'closed'", 30)
    await page.send("Page.close")


async def message_box(page, what, behind):
    """A message box shown: an alert dialog with its text and "OK", which has the
    focus; its text announced; the windows behind it out of the tree; axe-core finds
    nothing."""
    nodes = await ax_nodes(page)
    message = window_subtree(nodes, MESSAGE_TITLE, "alertdialog")
    texts = [n["name"] for n in message if n["role"] == "LabelText" and n["name"]]
    check(texts and any(n["role"] == "button" and n["name"] == "OK" for n in message),
          f"{what}: the message box in the tree: {[(n['role'], n['name']) for n in message]}")
    said = await page.evaluate("document.getElementById('announce').textContent")
    check(texts[0] in said and MESSAGE_TITLE in said, f"{what}: the message box was announced as {said!r}")
    focused = await focused_control(page)
    check(focused == "OK", f"{what}: the focus is on {focused!r}, not on OK")
    for title in behind:
        check(not any(n["role"] == "dialog" and n["name"] == title for n in nodes),
              f"{what}: the window '{title}' behind the message box is in the tree")
    await accessible(page, what)


async def activate(page, role, name):
    """A screen reader's click on a control: the element's default action."""
    await page.evaluate(f"""[...document.querySelectorAll('#access [role={role}]')]
        .find(e => e.getAttribute('aria-label') == {json.dumps(name)}).click()""")


# Pixels of two screenshots compared in the page: how many differ, and the colour at
# a point of each.
_COMPARE = """
(async (a, b, x, y) => {
    const load = src => new Promise((resolve, reject) => {
        const image = new Image(); image.onload = () => resolve(image); image.onerror = reject;
        image.src = 'data:image/png;base64,' + src; });
    const [one, two] = await Promise.all([load(a), load(b)]);
    if (one.width !== two.width || one.height !== two.height)
        return {sizes: [one.width, one.height, two.width, two.height]};
    const pixels = image => { const c = document.createElement('canvas'); c.width = image.width;
        c.height = image.height; const g = c.getContext('2d'); g.drawImage(image, 0, 0);
        return g.getImageData(0, 0, c.width, c.height).data; };
    const p = pixels(one), q = pixels(two);
    let differ = 0, box = null;
    for (let i = 0; i < p.length; i += 4) {
        if (p[i] !== q[i] || p[i + 1] !== q[i + 1] || p[i + 2] !== q[i + 2]) {
            ++differ;
            const px = (i / 4) %% one.width, py = Math.floor(i / 4 / one.width);
            box = box ? [Math.min(box[0], px), Math.min(box[1], py), Math.max(box[2], px), Math.max(box[3], py)]
                      : [px, py, px, py];
        }
    }
    const at = (d, image) => { const i = 4 * (Math.round(y) * image.width + Math.round(x));
        return [d[i], d[i + 1], d[i + 2]]; };
    return {differ: differ, where: box, total: p.length / 4, one: at(p, one), two: at(q, two)};
})(%s, %s, %f, %f)
"""

LIGHT_YELLOW = [255, 255, 128]


async def picture(page):
    data = await page.send("Page.captureScreenshot", {"format": "png"})
    return data["data"]


async def settle(page):
    # Twice the program's redraw after a change of the screen (webviewport.cpp).
    await asyncio.sleep(1.2)


async def zoom(browser, url, output):
    # A fresh load at each ratio, the greeting passed, a name typed and the focus on
    # "Laske!" (a box's caret blinks).
    async def prepared(tab):
        await tab.start(None, reload=False)
        await tab.page.type("Äijä")
        await tab.keys(*["Tab"] * 4)
        await settle(tab.page)

    fresh = {}
    for ratio in (1, 1.25, 2):
        tab = await HurmilaPage(browser, url, output, output).open()
        await tab.page.send("Emulation.setDeviceMetricsOverride", dict(DESKTOP, deviceScaleFactor=ratio))
        await prepared(tab)
        fresh[ratio] = (await picture(tab.page), await control(tab.page, "Syötä nimet: joukko A", "textbox"))
        await tab.page.send("Page.close")

    tab = await HurmilaPage(browser, url, output, output).open()
    page = tab.page
    await page.send("Emulation.setDeviceMetricsOverride", DESKTOP)
    await prepared(tab)
    for ratio in (1.25, 2, 1):
        await page.send("Emulation.setDeviceMetricsOverride", dict(DESKTOP, deviceScaleFactor=ratio))
        await settle(page)
        now = await picture(page)
        expected, box = fresh[ratio]
        # The middle of group A's box's lower half, where no text is.
        x = (box["rect"][0] + box["rect"][2] / 2) * ratio
        y = (box["rect"][1] + box["rect"][3] * 3 / 4) * ratio
        result = await page.evaluate(_COMPARE % (json.dumps(now), json.dumps(expected), x, y))
        if result.get("differ", 1) != 0:
            with open(os.path.join(output, f"zoom-{ratio}.png"), "wb") as file:
                file.write(base64.b64decode(now))
            with open(os.path.join(output, f"zoom-{ratio}-fresh.png"), "wb") as file:
                file.write(base64.b64decode(expected))
        check(result.get("differ") == 0,
              f"at {ratio * 100:.0f} % the picture differs from a fresh load's: {result} "
              f"(zoom-{ratio}.png beside zoom-{ratio}-fresh.png)")
        check(all(abs(a - b) <= 2 for a, b in zip(result["one"], LIGHT_YELLOW)),
              f"at {ratio * 100:.0f} % group A's box is {result['one']}, not light yellow")
    await page.send("Page.close")

    # 200 % in a 1280 x 900 window: 640 x 450 CSS pixels, smaller than the window; the
    # page scrolls to every part of it.
    tab = await HurmilaPage(browser, url, output, output).open()
    page = tab.page
    await page.send("Emulation.setDeviceMetricsOverride", {"width": 640, "height": 450, "deviceScaleFactor": 2,
                                                           "mobile": False})
    await tab.start(None, reload=False)
    await settle(page)
    size = await page.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
    for c in await controls(page):
        r = c["rect"]
        if r and r[2] > 0 and r[3] > 0:
            check(r[0] >= 0 and r[1] >= 0 and r[0] + r[2] <= size[0] and r[1] + r[3] <= size[1],
                  f"at 200 % {c['role']} '{c['name']}' at {r} cannot be scrolled to (page {size})")
    await page.evaluate("window.scrollTo(0, document.documentElement.scrollHeight), 1")
    await asyncio.sleep(0.3)
    bottom = await page.evaluate("window.scrollY + innerHeight")
    check(bottom >= size[1] - 1, f"the page does not scroll to its bottom ({bottom} of {size[1]})")
    await page.send("Page.close")


async def session(site, reference, output):
    browser = await cdp.Browser().start()
    try:
        with cdp.serve(site) as url:
            await phone(browser, url, output, reference)
            print("phone: typed through the keyboard's text area, the window fits, the run as on Linux")
            await phone_starts(browser, url, output)
            print("phone: the main window on the screen after each of 10 slowed starts")
            await screen_reader(browser, url, output, reference)
            print("screen reader: the tree names the controls as the Linux build's, follows the focus")
            await zoom(browser, url, output)
            print("zoom: 125 %, 200 % and back leave the picture of a fresh load; 200 % scrolls")
    finally:
        await browser.close()


async def with_reference(site, program, output):
    reference = run_reference(program, os.path.join(output, "linux"), REFERENCE_STEPS,
                              [os.path.join(ROOT, "data", "hurmila1.lst"), os.path.join(ROOT, "data", "hurmila2.lst")])
    await session(site, reference, output)


def main():
    return test_main("access test", ["SITE", "REFERENCE_PROGRAM", "OUTPUT_FOLDER"], with_reference, 600,
                     "phones, screen readers and zoom")


if __name__ == "__main__":
    sys.exit(main())
