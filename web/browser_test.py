#!/usr/bin/env python3
"""Plays the browser version in headless Chromium, driven through its DevTools pipe.

    browser_test.py SITE_FOLDER OUTPUT_FOLDER

At two screens (540 x 960, and 390 x 844 at pixel density 3) it loads the page, checks that
frames advance, compares the title's Chinese texts and, after tapping through the title into a
battle, the board with the native game's pictures (web/reference/), and fights a few enemies.
At each size it also moves a volume slider, reloads, and checks that the stored setting came
back from IndexedDB, that a second tab on the same saves refuses to start and says why while
the first plays on, and that it starts once the first is closed. Every check is a named case; a console error or an uncaught exception
anywhere fails the run. Screenshots go to OUTPUT_FOLDER; the measured figures (download size,
time to the first frame, frames per second) are printed and kept in OUTPUT_FOLDER/figures.txt.
The last line is "N passed, N failed".
"""

import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402 (beside this file)

SEED = 7
# Where the game's controls are, as fractions of its 9:16 view (measured on the native
# 540 x 960 screenshots).
TITLE_START = (270 / 540, 552 / 960)
TITLE_SETTINGS = (270 / 540, 645 / 960)
MASTER_VOLUME_HANDLE = (390 / 540, 270 / 960)
MASTER_VOLUME_LOW = (240 / 540, 270 / 960)
OUTSIDE_PANEL = (270 / 540, 860 / 960)
# Where the title's Chinese texts stand, as fractions of the view: x, y, w, h (the game's name
# and the labels of its first three buttons, on the native 540 x 960 picture).
TITLE_TEXTS = {
    "the game's name": (105 / 540, 245 / 960, 330 / 540, 85 / 960),
    "the start button's label": (190 / 540, 530 / 960, 160 / 540, 45 / 960),
    "the settings button's label": (230 / 540, 625 / 960, 80 / 540, 45 / 960),
    "the tips button's label": (200 / 540, 720 / 960, 140 / 540, 45 / 960),
}
# The bottom two rows of the board's seven columns, where the first enemies stand.
BOARD_COLUMNS = [(56 + 71.4 * i) / 540 for i in range(7)]
BOARD_ROWS = [765 / 960, 693 / 960]


class DevTools:
    """One Chromium, spoken to over --remote-debugging-pipe (NUL-separated JSON)."""

    def __init__(self, chromium, profile, width, height):
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()

        def wire_pipes():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        args = [
            chromium, "--headless=new", "--no-sandbox", "--remote-debugging-pipe", f"--user-data-dir={profile}",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", f"--window-size={width},{height}", "about:blank",
        ]
        self.process = subprocess.Popen(args, preexec_fn=wire_pipes, close_fds=False, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.writer = os.fdopen(to_chrome_w, "wb")
        self.reader = os.fdopen(from_chrome_r, "rb")
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.lock = threading.Condition()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        buffer = b""
        while True:
            chunk = self.reader.read1(1 << 16)
            if not chunk:
                with self.lock:
                    self.events.append({"method": "closed"})
                    self.lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                with self.lock:
                    if "id" in message:
                        self.replies[message["id"]] = message
                    else:
                        self.events.append(message)
                    self.lock.notify_all()

    def call(self, method, params=None, session=None, timeout=60):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.writer.write(json.dumps(message).encode() + b"\0")
        self.writer.flush()
        deadline = time.monotonic() + timeout
        with self.lock:
            while ident not in self.replies:
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise RuntimeError(f"{method}: no answer from Chromium")
                self.lock.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Page:
    def __init__(self, tools, width, height, density):
        self.tools = tools
        self.width, self.height, self.density = width, height, density
        self.target = tools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = tools.call("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": density, "mobile": True})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=60):
        return self.tools.call(method, params, self.session, timeout)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        return None

    def problems(self):
        """Console errors, uncaught exceptions and failed loads seen so far on this page."""
        found = []
        with self.tools.lock:
            events = [e for e in self.tools.events if e.get("sessionId") == self.session]
        for event in events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
                found.append("console: " + " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append("exception: " + str(details.get("exception", {}).get("description", details.get("text"))))
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
                found.append("log: " + params["entry"].get("text", ""))
        return found

    def view(self):
        """The game's letterboxed 9:16 view inside the page, in CSS pixels: x, y, w, h."""
        w, h = self.width, self.height
        if w * 16 > h * 9:
            vw, vh = h * 9 / 16, h
        else:
            vw, vh = w, w * 16 / 9
        return (w - vw) / 2, (h - vh) / 2, vw, vh

    def wait_frames(self, count, timeout=120):
        """Waits until `count` more frames are shown: the game's time runs by frames, and a slow
        software-rendered page shows fewer of them a second."""
        target = self.evaluate("window.torchfall.frames") + count
        return self.wait_for(f"window.torchfall.frames >= {target}", timeout) is not None

    def at(self, where):
        x, y, w, h = self.view()
        return {"x": x + where[0] * w, "y": y + where[1] * h}

    def tap(self, where):
        point = self.at(where)
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        # Down and up in frames of their own, as a finger's are, but one frame apart: a press held
        # a quarter of a second is no tap, and a software-rendered frame can take a sixth.
        self.wait_frames(1)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def drag(self, start, end, steps=12):
        a, b = self.at(start), self.at(end)
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [a]})
        for i in range(1, steps + 1):
            t = i / steps
            point = {"x": a["x"] + (b["x"] - a["x"]) * t, "y": a["y"] + (b["y"] - a["y"]) * t}
            self.call("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [point]})
            self.wait_frames(1)
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])
        with open(path, "wb") as f:
            f.write(data)
        return decode_png(data)


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA, non-interlaced PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width, height, kind = 8, b"", 0, 0, 0
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if name == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise ValueError(f"PNG kind {kind} depth {depth} interlace {interlace} not read here")
        elif name == b"IDAT":
            idat += body
        at += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind_of_filter, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                row[i] = (row[i] + left) & 255
            elif kind_of_filter == 2:
                row[i] = (row[i] + up) & 255
            elif kind_of_filter == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def blocks(picture, area=None, columns=18, lines=32):
    """Mean colour of each cell of a columns x lines grid over `area` (x, y, w, h in pixels)."""
    width, height, channels, rows = picture
    x0, y0, w, h = area if area else (0, 0, width, height)
    out = []
    for by in range(lines):
        for bx in range(columns):
            total = [0, 0, 0]
            count = 0
            # A sparse sample of each cell is plenty for a tolerant compare.
            for sy in range(4):
                y = int(y0 + (by + (sy + 0.5) / 4) * h / lines)
                row = rows[min(max(y, 0), height - 1)]
                for sx in range(4):
                    x = int(x0 + (bx + (sx + 0.5) / 4) * w / columns)
                    x = min(max(x, 0), width - 1)
                    for c in range(3):
                        total[c] += row[x * channels + c]
                    count += 1
            out.append(tuple(t / count for t in total))
    return out


def text_area(picture, view, where, shift=0.0):
    """Fine blocks over the part `where` (fractions x, y, w, h) of `view` (pixels) in picture,
    moved down by `shift` (a fraction of the view's height)."""
    x, y, w, h = view
    area = (x + where[0] * w, y + (where[1] + shift) * h, where[2] * w, where[3] * h)
    return blocks(picture, area, columns=24, lines=6)


def normalized(cells):
    """Each channel of the cells less its mean, over its spread: the pattern the letters make,
    whatever their colour (the game's name pulses and glows)."""
    out = [[0.0, 0.0, 0.0] for _ in cells]
    for channel in range(3):
        values = [c[channel] for c in cells]
        mean = sum(values) / len(values)
        spread = (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5 or 1.0
        for cell, value in zip(out, values):
            cell[channel] = (value - mean) / spread
    return out


def pattern_difference(a, b):
    """Mean absolute difference of the normalized cells: 0 for the same letters, near 0.85 for
    letters against bare background."""
    a, b = normalized(a), normalized(b)
    return sum(abs(p - q) for u, v in zip(a, b) for p, q in zip(u, v)) / (3 * len(a))


def difference(a, b):
    """Mean absolute difference of two block lists, 0 (same) to 255."""
    return sum(abs(p - q) for u, v in zip(a, b) for p, q in zip(u, v)) / (3 * len(a))


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.figures = []

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok    {name}" + (f" ({detail})" if detail else ""), flush=True)
        else:
            self.failed += 1
            print(f"FAIL  {name}" + (f": {detail}" if detail else ""), flush=True)
        return ok

    def figure(self, text):
        self.figures.append(text)
        print(f"      {text}", flush=True)


def described(files):
    """Stored files ({path: comma-separated bytes}) as their paths, sizes and a short digest."""
    return ", ".join(f"{path} {value.count(',') + 1} bytes #{zlib.crc32(value.encode()):08x}"
                     for path, value in sorted(files.items())) or "no file"


def measure_fps(page, seconds=4.0):
    first = page.evaluate("window.torchfall.frames")
    start = time.monotonic()
    time.sleep(seconds)
    frames = page.evaluate("window.torchfall.frames") - first
    return frames / (time.monotonic() - start)


# The game's name bobs up and down: each text is looked for this far above and below its place.
TEXT_SHIFTS = [dy / 960 for dy in range(-16, 17, 2)]


def check_title_texts(results, label, title, view, native_title):
    """Each Chinese text of the title is drawn as the native game draws it: the pattern of its
    fine blocks is much nearer the native picture's than the native letters are to their bare
    background, so a missing font (no letters) or missing glyphs (empty boxes) fail, and so
    does another text in its place."""
    native = decode_png(open(native_title, "rb").read())
    native_view = (0, 0, native[0], native[1])
    for name, where in TITLE_TEXTS.items():
        expected = text_area(native, native_view, where)
        ink = pattern_difference(expected, [(0, 0, 0)] * len(expected))
        near = min(pattern_difference(text_area(title, view, where, shift), expected) for shift in TEXT_SHIFTS)
        results.check(f"{label}: the title shows {name} in Chinese as the native game does", near < ink / 3,
                      f"difference {near:.2f} from the native letters, which differ {ink:.2f} from bare background")


def play_at_size(chromium, url, out, results, width, height, density, references):
    label = f"{width}x{height}@{density}"
    profile = tempfile.mkdtemp(prefix="torchfall-chromium-")
    tools = DevTools(chromium, profile, width, height)
    try:
        page = Page(tools, width, height, density)
        page.call("Page.navigate", {"url": f"{url}?seed={SEED}"})
        first = page.wait_for("window.torchfall && window.torchfall.firstFrameMs", 120)
        if not results.check(f"{label}: the first frame is shown", first is not None,
                             "" if first is not None else "none within 120 s"):
            return
        results.figure(f"{label}: first frame {first:.0f} ms after the page began loading")
        page.wait_frames(180)  # the title's loading bar and fade
        before = page.evaluate("window.torchfall.frames")
        time.sleep(1)
        after = page.evaluate("window.torchfall.frames")
        results.check(f"{label}: frames advance on the title", after > before, f"{before} then {after}")
        # A second tab on the same saves does not start, and says the game runs in another.
        second = Page(tools, width, height, density)
        second.call("Page.navigate", {"url": f"{url}?seed={SEED}"})
        refused = second.wait_for("window.torchfall && window.torchfall.refused", 30)
        told = second.evaluate("document.getElementById('status').textContent") or ""
        second_frames = second.evaluate("window.torchfall ? window.torchfall.frames : -1")
        results.check(f"{label}: a second tab refuses to start, saying why",
                      bool(refused) and "另一个标签页" in told and second_frames == 0,
                      f"refused {refused}, {second_frames} frames, status \"{told}\"")
        # A tab in the background gets no animation frames: the first comes to the front again.
        tools.call("Target.closeTarget", {"targetId": second.target})
        page.call("Page.bringToFront")
        before = page.evaluate("window.torchfall.frames")
        time.sleep(0.5)
        after = page.evaluate("window.torchfall.frames")
        results.check(f"{label}: the first tab plays on beside the refused one", after > before,
                      f"{before} then {after}")
        title = page.screenshot(os.path.join(out, f"web-title-{label}.png"))
        x, y, w, h = page.view()
        view = tuple(v * density for v in (x, y, w, h))
        if os.path.isfile(references["title"]):
            check_title_texts(results, label, title, view, references["title"])
        else:
            results.check(f"{label}: the title shows its texts as the native game does", False,
                          f"no native picture at {references['title']} (web/reference/README.md says how to make it)")
        results.figure(f"{label}: {measure_fps(page):.1f} frames per second on the title")

        audio_settings = (
            "(() => { const out = {}; const walk = (dir) => { for (const name of Module.FS.readdir(dir)) {"
            " if (name === '.' || name === '..') continue; const path = dir + '/' + name;"
            " const node = Module.FS.stat(path); if (Module.FS.isDir(node.mode)) walk(path);"
            " else if (path.includes('AudioSetting')) out[path] = Array.from(Module.FS.readFile(path)).join(',');"
            " } }; walk('/data'); return out; })()")
        page.tap(TITLE_SETTINGS)
        page.wait_frames(60)
        untouched = page.evaluate(audio_settings)
        saves_before = page.evaluate("window.torchfall.saves")
        page.drag(MASTER_VOLUME_HANDLE, MASTER_VOLUME_LOW)
        synced = page.wait_for(f"window.torchfall.saves > {saves_before}", 10)
        results.check(f"{label}: moving a volume writes the saves to IndexedDB", synced)
        stored = page.evaluate(audio_settings)
        results.check(f"{label}: the moved volume is stored in the data folder", bool(stored) and stored != untouched,
                      f"before the move {described(untouched)}, after it {described(stored)}")
        page.tap(OUTSIDE_PANEL)
        page.wait_frames(30)
        page.wait_for("window.torchfall.saves > 0 && !window.torchfall.syncing", 10)
        page.evaluate("window.before_reload = true")
        page.call("Page.reload")
        page.wait_for("!window.before_reload && window.torchfall && window.torchfall.frames > 0", 120)
        again = page.evaluate(
            "(() => { const out = {}; for (const path of " + json.dumps(list(stored)) + ") {"
            " try { out[path] = Array.from(Module.FS.readFile(path)).join(','); } catch (e) {} }"
            " return out; })()")
        results.check(f"{label}: the stored volume survives a reload", bool(stored) and again == stored,
                      f"before {described(stored)}, after {described(again)}")
        page.wait_frames(180)

        page.tap(TITLE_START)
        # The battle loads behind its bar, then the level's banner passes over the board.
        page.wait_frames(300)
        board = page.screenshot(os.path.join(out, f"web-battle-{label}.png"))
        reference = references["battle"]
        if os.path.isfile(reference):
            native = blocks(decode_png(open(reference, "rb").read()))
            off_board = difference(blocks(title, view), native)
            near = difference(blocks(board, view), native)
            results.check(f"{label}: the canvas shows the board as the native game does",
                          near < 25 and near < off_board * 0.6,
                          f"difference {near:.1f} from the native picture, the title's {off_board:.1f}")
        else:
            results.check(f"{label}: the canvas shows the board as the native game does", False,
                          f"no native picture at {reference} (web/reference/README.md says how to make it)")
        page.wait_frames(90)  # the banner's way out
        shown = page.evaluate("window.torchfall.frames")
        fights_before = page.screenshot(os.path.join(out, f"web-battle-before-fights-{label}.png"))
        for row in BOARD_ROWS:
            for column in BOARD_COLUMNS[::2]:
                page.tap((column, row))
                page.wait_frames(60)
        fought = page.screenshot(os.path.join(out, f"web-battle-fights-{label}.png"))
        changed = difference(blocks(fights_before, view), blocks(fought, view))
        results.check(f"{label}: tapping the board changes it (fights)", changed > 0.5, f"difference {changed:.2f}")
        results.check(f"{label}: frames advance in the battle", page.evaluate("window.torchfall.frames") > shown)
        results.figure(f"{label}: {measure_fps(page):.1f} frames per second in the battle")
        results.check(f"{label}: the session is still running", not page.evaluate("window.torchfall.ended"))
        problems = page.problems()
        results.check(f"{label}: no error reached the console", not problems, "; ".join(problems[:5]))
        # Once the tab holding the saves is gone, the next one starts.
        tools.call("Target.closeTarget", {"targetId": page.target})
        after_it = Page(tools, width, height, density)
        after_it.call("Page.navigate", {"url": f"{url}?seed={SEED}"})
        started = after_it.wait_for("window.torchfall && window.torchfall.frames > 0", 120)
        results.check(f"{label}: a closed tab frees the saves for the next", bool(started))
    finally:
        tools.close()
        shutil.rmtree(profile, ignore_errors=True)


def main(argv):
    if len(argv) != 3 or not os.path.isfile(os.path.join(argv[1], "index.html")):
        sys.exit(__doc__)
    site, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    chromium = shutil.which("chromium") or sys.exit("browser_test: chromium is not installed (scripts/setup --web)")
    references = {
        "battle": os.path.join(HERE, "reference", f"battle-seed{SEED}.png"),
        "title": os.path.join(HERE, "reference", "title.png"),
    }
    server = serve.start(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    results = Results()
    gz = sum(os.path.getsize(os.path.join(site, n)) for n in os.listdir(site) if n.endswith(".gz"))
    results.figure(f"download (gzip): {gz / 1e6:.2f} MB")
    try:
        play_at_size(chromium, url, out, results, 540, 960, 1, references)
        play_at_size(chromium, url, out, results, 390, 844, 3, references)
    except (RuntimeError, OSError, ValueError) as e:
        results.check("the browser session", False, str(e))
    finally:
        server.shutdown()
    with open(os.path.join(out, "figures.txt"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in results.figures))
    print(f"{results.passed} passed, {results.failed} failed")
    return 0 if results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
