"""A small client of the Chrome DevTools protocol: starts headless Chromium with a
fresh profile, opens pages in it and drives them (script, keys, mouse, downloads,
permissions). Needs only Python 3 and python3-websockets."""

import asyncio
import base64
import contextlib
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading

import websockets

CHROMIUM_FLAGS = [
    "--headless=new",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-default-browser-check",
    "--disable-features=Translate,MediaRouter",
    # The program draws with WebGL; without a GPU, Chromium gives WebGL only through
    # its software renderer, and only when asked to.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--window-size=1280,900",
]


class ProtocolError(Exception):
    pass


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("Chromium not found (apt-get install chromium)")


class Browser:
    """One headless Chromium with a profile of its own, removed when it ends."""

    def __init__(self):
        self._process = None
        self._socket = None
        self._next_id = 0
        self._pending = {}
        self._events = []
        self._event_waiters = []
        self._reader = None
        self.profile = None

    async def start(self):
        self.profile = tempfile.mkdtemp(prefix="hurmila-chromium-")
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}", "--remote-debugging-port=0"]
        # Chromium's sandbox refuses to run as root; anyone else keeps it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self._process = subprocess.Popen(
            [chromium_path(), *flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        url = await asyncio.wait_for(asyncio.get_running_loop().run_in_executor(None, self._read_ws_url), 60)
        self._socket = await websockets.connect(url, max_size=None, ping_interval=None)
        self._reader = asyncio.create_task(self._read())
        return self

    def _read_ws_url(self):
        lines = []
        for raw in self._process.stderr:
            line = raw.decode(errors="replace")
            lines.append(line)
            match = re.search(r"DevTools listening on (ws://\S+)", line)
            if match:
                # Keep draining stderr so that Chromium never blocks on it.
                threading.Thread(target=self._drain, daemon=True).start()
                return match.group(1)
        raise RuntimeError("Chromium did not start:\n" + "".join(lines[-30:]))

    def _drain(self):
        for _ in self._process.stderr:
            pass

    async def _read(self):
        try:
            async for text in self._socket:
                message = json.loads(text)
                if "id" in message:
                    future = self._pending.pop(message["id"], None)
                    if future and not future.done():
                        if "error" in message:
                            future.set_exception(ProtocolError(str(message["error"])))
                        else:
                            future.set_result(message.get("result", {}))
                else:
                    self._events.append(message)
                    for waiter in list(self._event_waiters):
                        waiter()
        except websockets.ConnectionClosed:
            pass
        for future in self._pending.values():
            if not future.done():
                future.set_exception(ProtocolError("connection to Chromium closed"))

    async def send(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_running_loop().create_future()
        self._pending[self._next_id] = future
        await self._socket.send(json.dumps(message))
        return await asyncio.wait_for(future, timeout)

    async def wait_event(self, method, session=None, predicate=None, timeout=60):
        """The first event of that name (and session) not yet taken, waiting for one."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            for i, event in enumerate(self._events):
                if event.get("method") == method and (session is None or event.get("sessionId") == session) \
                        and (predicate is None or predicate(event.get("params", {}))):
                    del self._events[i]
                    return event.get("params", {})
            remaining = deadline - loop.time()
            if remaining <= 0:
                raise TimeoutError(f"no {method} event within {timeout} s")
            arrived = loop.create_future()
            waiter = lambda: arrived.done() or arrived.set_result(None)
            self._event_waiters.append(waiter)
            try:
                await asyncio.wait_for(arrived, remaining)
            except asyncio.TimeoutError:
                pass
            finally:
                self._event_waiters.remove(waiter)

    def drop_events(self, method=None):
        self._events = [e for e in self._events if method is not None and e.get("method") != method]

    async def new_page(self, url="about:blank"):
        target = await self.send("Target.createTarget", {"url": "about:blank"})
        attached = await self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        page = Page(self, target["targetId"], attached["sessionId"])
        await page.setup()
        if url != "about:blank":
            await page.goto(url)
        return page

    async def close(self):
        with contextlib.suppress(Exception):
            await asyncio.wait_for(self.send("Browser.close"), 10)
        if self._socket:
            with contextlib.suppress(Exception):
                await self._socket.close()
        if self._process:
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        if self._reader:
            self._reader.cancel()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class ScriptError(Exception):
    pass


# Key names as the DevTools protocol and the page's key events know them.
_SPECIAL_KEYS = {
    "Enter": ("Enter", 13, "\r"),
    "Tab": ("Tab", 9, ""),
    "Escape": ("Escape", 27, ""),
    "Backspace": ("Backspace", 8, ""),
    "Delete": ("Delete", 46, ""),
    "ArrowDown": ("ArrowDown", 40, ""),
    "ArrowUp": ("ArrowUp", 38, ""),
    "ArrowLeft": ("ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", 39, ""),
    "Home": ("Home", 36, ""),
    "End": ("End", 35, ""),
    "Alt": ("AltLeft", 18, ""),
    "Control": ("ControlLeft", 17, ""),
    "Shift": ("ShiftLeft", 16, ""),
}
_MODIFIER_BITS = {"Alt": 1, "Control": 2, "Meta": 4, "Shift": 8}


class Page:
    def __init__(self, browser, target_id, session):
        self.browser = browser
        self.target_id = target_id
        self.session = session
        self.console = []

    async def send(self, method, params=None, timeout=60):
        return await self.browser.send(method, params, self.session, timeout)

    async def setup(self):
        await self.send("Page.enable")
        await self.send("Runtime.enable")
        # Every tab counts as focused, as the one a user works in is: the clipboard
        # and the keyboard work in each, whichever was opened last.
        await self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    async def goto(self, url, timeout=60):
        self.browser.drop_events("Page.loadEventFired")
        await self.send("Page.navigate", {"url": url})
        await self.browser.wait_event("Page.loadEventFired", self.session, timeout=timeout)

    async def reload(self, timeout=60):
        self.browser.drop_events("Page.loadEventFired")
        await self.send("Page.reload", {"ignoreCache": True})
        await self.browser.wait_event("Page.loadEventFired", self.session, timeout=timeout)

    async def evaluate(self, expression, timeout=60):
        """The value of a script expression (awaited when it is a promise)."""
        result = await self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True,
            "userGesture": True}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ScriptError(text)
        return result["result"].get("value")

    async def wait_for(self, expression, timeout=60, interval=0.05):
        """Waits until the expression is true; returns its value."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            value = await self.evaluate(expression)
            if value:
                return value
            if loop.time() > deadline:
                raise TimeoutError(f"not true within {timeout} s: {expression}")
            await asyncio.sleep(interval)

    async def key(self, name, modifiers=()):
        """Presses and releases one key: a name of _SPECIAL_KEYS or one character."""
        bits = 0
        for modifier in modifiers:
            bits |= _MODIFIER_BITS[modifier]
        for modifier in modifiers:
            code, vk, _ = _SPECIAL_KEYS[modifier]
            await self.send("Input.dispatchKeyEvent", {
                "type": "rawKeyDown", "key": modifier, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": bits})
        if name in _SPECIAL_KEYS:
            code, vk, text = _SPECIAL_KEYS[name]
            key = name
        else:
            key = name
            text = name if not (bits & 3) else ""
            upper = name.upper()
            if len(name) == 1 and "A" <= upper <= "Z":
                code, vk = "Key" + upper, ord(upper)
            elif len(name) == 1 and "0" <= name <= "9":
                code, vk = "Digit" + name, ord(name)
            elif name == " ":
                code, vk = "Space", 32
            else:
                code, vk = "", 0
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": bits}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        await self.send("Input.dispatchKeyEvent", down)
        await self.send("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": bits})
        for modifier in reversed(modifiers):
            code, vk, _ = _SPECIAL_KEYS[modifier]
            bits &= ~_MODIFIER_BITS[modifier]
            await self.send("Input.dispatchKeyEvent", {
                "type": "keyUp", "key": modifier, "code": code, "windowsVirtualKeyCode": vk, "modifiers": bits})

    async def type(self, text):
        """Types the text key by key; "\\n" presses Enter."""
        for ch in text:
            await self.key("Enter" if ch == "\n" else ch)

    async def click(self, x, y, button="left"):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y}
            if kind != "mouseMoved":
                params.update(button=button, clickCount=1)
            await self.send("Input.dispatchMouseEvent", params)

    async def bring_to_front(self):
        await self.send("Page.bringToFront")

    async def screenshot(self, path):
        data = await self.send("Page.captureScreenshot", {"format": "png"})
        with open(path, "wb") as file:
            file.write(base64.b64decode(data["data"]))

    async def grant_clipboard(self, origin):
        await self.browser.send("Browser.grantPermissions", {
            "origin": origin,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    async def allow_downloads(self, folder):
        await self.browser.send("Browser.setDownloadBehavior", {
            "behavior": "allowAndName", "downloadPath": folder, "eventsEnabled": True})


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder as a static server with pre-compressed files does: a file's
    NAME.br or NAME.gz, when there is one and the browser takes that encoding, with
    the file's own type."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".svg": "image/svg+xml",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        if os.path.isfile(path):
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                if encoding in accepted and os.path.isfile(path + suffix):
                    file = open(path + suffix, "rb")
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Vary", "Accept-Encoding")
                    self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
                    self.end_headers()
                    return file
        return super().send_head()


class _Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


@contextlib.contextmanager
def serve(folder, port=0, server_out=None):
    """Serves a folder on 127.0.0.1 on a free port (or the one given); yields the base
    URL. `server_out`, a list, gets the server."""
    handler = lambda *args, **kwargs: _QuietHandler(*args, directory=folder, **kwargs)
    server = _Server(("127.0.0.1", port), handler)
    if server_out is not None:
        server_out.append(server)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()
