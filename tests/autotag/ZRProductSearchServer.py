#!/usr/bin/env python3
"""Plays the product database's item search for the auto-tag tests.

Usage: ZRProductSearchServer.py ACCESS_KEY_ID SECRET ANSWERS_FOLDER [DELAY_SECONDS]

Listens on 127.0.0.1 (a port of its own, printed on the first line of standard
output). GET /onca/xml checks the request as the service would: the parameters
in their order with their fixed values, a current UTC timestamp, the title
escaped as expected, and the signature recomputed here with hmac over the string
to sign. A bad request is answered 400 (parameters) or 403 (signature) with an
error document. A good one is answered by the title: answers.json in the answers
folder maps a title to {"status", "file", "type"} or to "silence"; other titles
get the answer file "empty.xml". "{server}" in an answer becomes this server's
address. Each answer waits DELAY_SECONDS first.

GET /cover.png answers a small orange PNG image (a cover), after the delay too;
GET /cover.png?late a blue one, 0.4 seconds later still.

GET /stats answers JSON: every searched title in order, the most requests that
were being answered at once, and the reasons of refused requests.
"""

import base64
import datetime
import hashlib
import hmac
import json
import os
import re
import sys
import struct
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ACCESS_KEY_ID, SECRET, ANSWERS = sys.argv[1], sys.argv[2], sys.argv[3]
DELAY = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0

EXPECTED = [
    ("AWSAccessKeyId", ACCESS_KEY_ID),
    ("AssociateTag", "urbosl-47"),
    ("ContentType", "text%2Fxml"),
    ("Operation", "ItemSearch"),
    ("ResponseGroup", "Images,ItemAttributes,Large"),
    ("SearchIndex", "Video"),
    ("Service", "AWSECommerceService"),
    ("Timestamp", None),
    ("Title", None),
    ("Version", "2011-08-01"),
    ("XMLEscaping", "Single"),
]
# What the title's escaping leaves as it is, besides letters and digits.
TITLE_SAFE = "-_.!~*();/?:=+$,"

lock = threading.Lock()
titles, refusals = [], []
running = 0
most_at_once = 0

with open(os.path.join(ANSWERS, "answers.json"), encoding="utf-8") as f:
    answers = json.load(f)

ERROR_DOCUMENT = (
    '<?xml version="1.0"?>\n<ItemSearchErrorResponse xmlns="http://example.com/ProductSearch/2011-08-01">'
    "<Error><Code>{code}</Code><Message>{message}</Message></Error></ItemSearchErrorResponse>"
)


def png(width, height, rgb):
    """A PNG image of one colour."""
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


COVER = png(40, 60, (230, 120, 20))
LATE_COVER = png(40, 60, (20, 60, 230))


def check(target, host):
    """The searched title, or raises ValueError with the reason of the refusal."""
    path, _, raw_query = target.partition("?")
    if path != "/onca/xml":
        raise ValueError("path " + path)
    unsigned, marker, signature = raw_query.rpartition("&Signature=")
    if not marker:
        raise ValueError("no signature")
    pairs = [pair.split("=", 1) for pair in unsigned.split("&")]
    keys = [pair[0] for pair in pairs]
    if keys != [key for key, _ in EXPECTED]:
        raise ValueError("parameters " + ",".join(keys))
    values = dict((pair[0], pair[1] if len(pair) > 1 else "") for pair in pairs)
    for key, expected in EXPECTED:
        if expected is not None and values[key] != expected:
            raise ValueError("value of " + key)
    stamp = datetime.datetime.strptime(values["Timestamp"], "%Y-%m-%dT%H:%M:%S.000Z")
    now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    if abs((now - stamp).total_seconds()) > 300:
        raise ValueError("timestamp " + values["Timestamp"])
    title = urllib.parse.unquote(values["Title"], errors="strict")
    if urllib.parse.quote(title, safe=TITLE_SAFE) != values["Title"]:
        raise ValueError("title escaping " + values["Title"])
    canonical = unsigned.replace(",", "%2C").replace(":", "%3A")
    to_sign = "GET\n" + host + "\n/onca/xml\n" + canonical
    digest = hmac.new(SECRET.encode(), to_sign.encode(), hashlib.sha256).digest()
    if urllib.parse.unquote(signature) != base64.b64encode(digest).decode():
        raise PermissionError("signature")
    return title


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, content_type="text/xml; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        global running, most_at_once
        if self.path == "/stats":
            with lock:
                stats = {"titles": titles, "most_at_once": most_at_once, "refusals": refusals}
            self.send(200, json.dumps(stats).encode(), "application/json")
            return
        if self.path in ("/cover.png", "/cover.png?late"):
            late = self.path.endswith("?late")
            time.sleep(DELAY + (0.4 if late else 0))
            self.send(200, LATE_COVER if late else COVER, "image/png")
            return
        with lock:
            running += 1
            most_at_once = max(most_at_once, running)
        try:
            self.answer()
        finally:
            with lock:
                running -= 1

    def answer(self):
        time.sleep(DELAY)
        try:
            title = check(self.path, self.headers.get("Host", ""))
        except PermissionError as error:
            with lock:
                refusals.append(str(error))
            self.send(403, ERROR_DOCUMENT.format(code="SignatureDoesNotMatch", message="bad signature").encode())
            return
        except ValueError as error:
            with lock:
                refusals.append(str(error))
            self.send(400, ERROR_DOCUMENT.format(code="InvalidParameterValue", message="bad request").encode())
            return
        with lock:
            titles.append(title)
        answer = answers.get(title, {"status": 200, "file": "empty.xml"})
        if answer == "silence":
            time.sleep(8)
            return
        with open(os.path.join(ANSWERS, answer["file"]), "rb") as f:
            body = f.read().replace(b"{server}", ("http://127.0.0.1:%d" % server.server_address[1]).encode())
        self.send(answer["status"], body, answer.get("type", "text/xml; charset=utf-8"))


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
