#!/usr/bin/env python3
"""Hurmila's site as a browser gets it, in headless Chromium: the compressed files a
server sends (NAME.br, NAME.gz), the page's Content-Security-Policy (no violation
through a whole start and run), the web app manifest and the browser's verdict on
installing it, the service worker, the page without its server after one visit (the
archive kept), a new version deployed (the page says it is ready; taken into use, the
archive stays), and the page opened as a file (the message naming the command that
serves it).

    python3 tests/web/test_site.py SITE OUTPUT_FOLDER
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
from hurmilapage import MAIN_TITLE, HurmilaPage, check, test_main  # noqa: E402

COUPLE = ("Kalle", "Ville")   # scores 99
WATCH_CSP = """
    window.hurmilaCspViolations = [];
    document.addEventListener('securitypolicyviolation',
        (e) => window.hurmilaCspViolations.push(e.violatedDirective + ' ' + e.blockedURI));
    // Promise rejections the page leaves unhandled.
    window.hurmilaRejections = [];
    window.addEventListener('unhandledrejection', (e) => setTimeout(() => {
        if (!e.defaultPrevented)
            window.hurmilaRejections.push(String(e.reason));
    }));"""
# What the service worker keeps: the files the page loads, no install icon, no
# compressed twin.
CACHED = """caches.keys().then(names => Promise.all(names.map(name => caches.open(name)
    .then(cache => cache.keys())))).then(lists => lists.flat().map(r => new URL(r.url).pathname.replace(/^.*\\//, '')))"""


async def compressed(site, url, page):
    """Each large file is beside its .br and .gz, and the browser gets the brotli one."""
    for name in ("hurmila.wasm", "hurmila.js", "hurmila-loader.js", "index.html"):
        for suffix in (".br", ".gz"):
            check(os.path.isfile(os.path.join(site, name + suffix)), f"no {name}{suffix}")
    got = await page.evaluate("""fetch('hurmila.wasm', {cache: 'no-store'}).then(async r =>
        ({type: r.headers.get('Content-Type'), encoding: r.headers.get('Content-Encoding'),
          size: (await r.arrayBuffer()).byteLength}))""")
    size = os.path.getsize(os.path.join(site, "hurmila.wasm"))
    check(got == {"type": "application/wasm", "encoding": "br", "size": size}, f"hurmila.wasm came as {got}")


async def installable(tab):
    manifest = await tab.page.send("Page.getAppManifest")
    check(not manifest.get("errors"), f"the manifest's errors: {manifest.get('errors')}")
    fields = json.loads(manifest["data"])
    for field, value in (("name", "Hurmila"), ("short_name", "Hurmila"), ("lang", "fi"),
                         ("display", "standalone"), ("start_url", "./"), ("theme_color", "#c000c0")):
        check(fields.get(field) == value, f"the manifest's {field} is {fields.get(field)!r}")
    check("rakkausprosentit" in fields.get("description", ""), "the manifest has no Finnish description")
    sizes = {icon["sizes"] for icon in fields["icons"]}
    check({"192x192", "512x512"} <= sizes, f"the manifest's icons: {sizes}")
    check(any(icon.get("purpose") == "maskable" for icon in fields["icons"]), "the manifest has no maskable icon")
    errors = await tab.page.send("Page.getInstallabilityErrors")
    check(not errors.get("installabilityErrors"), f"not installable: {errors}")
    await tab.page.wait_for("navigator.serviceWorker.ready.then(r => r.active && r.active.state === 'activated')", 30)
    cached = set(await tab.page.evaluate(CACHED))
    page = {"", "index.html", "overlay.js", "hurmila-loader.js", "hurmila.js", "hurmila.wasm", "hurmila.svg",
            "hurmila.webmanifest", "DejaVuSans.ttf", "DejaVuSansMono.ttf", "LiberationSans-Regular.ttf",
            "LiberationSans-Bold.ttf", "LiberationSans-BoldItalic.ttf", "LiberationMono-Regular.ttf",
            "LiberationSerif-BoldItalic.ttf", "Vera.ttf"}
    check(cached == page, f"the service worker keeps {sorted(cached)}, the page loads {sorted(page)}")


async def session(site, output):
    work = os.path.join(output, "site")
    shutil.copytree(site, work)
    downloads = os.path.join(output, "downloads")
    os.makedirs(downloads, exist_ok=True)
    browser = await cdp.Browser().start()
    try:
        servers = []
        with cdp.serve(work, server_out=servers) as url:
            port = servers[0].server_address[1]
            tab = await HurmilaPage(browser, url, downloads, output).open()
            await tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_CSP})
            await tab.start(None, reload=False)
            await compressed(work, url, tab.page)
            # The faces for the scripts the built-in ones lack reach the program.
            await tab.page.wait_for("hurmilaPage.fonts === 2", 30)
            await installable(tab)
            await tab.names(*COUPLE)
            await tab.keys("Alt+l")
            await tab.wait_stored(b'1,"Kalle + Ville\r\n"\r\n')
            violations = await tab.page.evaluate("window.hurmilaCspViolations")
            check(violations == [], f"Content-Security-Policy violations: {violations}")
            rejections = await tab.page.evaluate("window.hurmilaRejections")
            check(rejections == [], f"promise rejections left unhandled: {rejections}")
            print("site: brotli files sent; manifest and service worker in place, installable, "
                  "no policy violation")

        # The server gone: the page starts from what the service worker kept, with the
        # archive.
        started = await tab.start(None, reload=False)
        check(started["greetingAsked"], "offline, the page did not start as before")
        await tab.wait_window(MAIN_TITLE)
        await tab.wait_stored(b'1,"Kalle + Ville\r\n"\r\n')
        print("site: the page starts without its server after one visit")

        # A new version deployed: the page tells, and once taken into use the page is
        # the new one and the archive is as it was.
        with open(os.path.join(work, "hurmila-loader.js"), "a", encoding="utf-8") as file:
            file.write("\nwindow.hurmilaTestVersion = 2;\n")
        with open(os.path.join(work, "hurmila-sw.js"), encoding="utf-8") as file:
            worker = file.read()
        with open(os.path.join(work, "hurmila-sw.js"), "w", encoding="utf-8") as file:
            file.write(worker.replace("const VERSION = '", "const VERSION = 'test-"))
        for suffix in (".br", ".gz"):
            for name in ("hurmila-loader.js", "hurmila-sw.js"):
                if os.path.exists(os.path.join(work, name + suffix)):
                    os.remove(os.path.join(work, name + suffix))
        with cdp.serve(work, port=port):
            await tab.page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update())")
            await tab.page.wait_for("hurmilaPage.update === 'ready'", 30)
            check(await tab.page.evaluate("!document.getElementById('update').hidden"),
                  "the page does not say a new version is ready")
            check(await tab.page.evaluate("window.hurmilaTestVersion") is None, "the new version came untold")
            tab.page.browser.drop_events("Page.loadEventFired")
            await tab.page.evaluate("document.getElementById('update-now').click()")
            await tab.page.browser.wait_event("Page.loadEventFired", tab.page.session, timeout=30)
            await tab.page.wait_for("window.hurmilaPage && hurmilaPage.windows.length > 0", 60)
            check(await tab.page.evaluate("window.hurmilaTestVersion") == 2, "the new version was not taken")
            await tab.wait_stored(b'1,"Kalle + Ville\r\n"\r\n')
            print("site: a new version is offered, taken into use, the archive kept")

        # Opened as a file: the page says it must be served, and how.
        await tab.page.goto("file://" + os.path.abspath(os.path.join(site, "index.html")))
        await tab.page.wait_for("hurmilaPage.state === 'failed'", 30)
        status = await tab.page.evaluate("document.getElementById('status').textContent")
        command = await tab.page.evaluate("document.getElementById('command').textContent")
        restart_hidden = await tab.page.evaluate("document.getElementById('restart').hidden")
        check("verkkopalvelimen" in status, f"opened as a file, the page says {status!r}")
        check(command.startswith("python3 -m http.server") and os.path.abspath(site) in command,
              f"the command to serve it: {command!r}")
        check(restart_hidden, "the restart button is offered for a page that cannot start")
        print(f"site: opened as a file, it says: {status} {command}")
    finally:
        await browser.close()


def main():
    return test_main("site test", ["SITE", "OUTPUT_FOLDER"], session, 600,
                     "compressed, installable, offline, updated, and a message for a file")


if __name__ == "__main__":
    sys.exit(main())
