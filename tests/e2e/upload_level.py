#!/usr/bin/env python3
"""Uploads a map file to a level server through its upload page, as an author's browser
does: multipart/form-data with the title, author, difficulty and the file.

usage: upload_level.py BASE_URL TITLE AUTHOR DIFFICULTY FILE
Prints the answer page; exits 0 when the server stored the level (2xx), 1 otherwise."""
import sys
import urllib.error
import urllib.request
import uuid


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    base, title, author, difficulty, path = sys.argv[1:]
    with open(path, "rb") as f:
        level = f.read()
    boundary = uuid.uuid4().hex
    parts = []
    for name, value in (("title", title), ("author", author), ("difficulty", difficulty)):
        parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n{value}\r\n'.encode())
    parts.append(f'--{boundary}\r\nContent-Disposition: form-data; name="level"; filename="level.physm"\r\n'
                 f'Content-Type: application/octet-stream\r\n\r\n'.encode() + level + b"\r\n")
    parts.append(f"--{boundary}--\r\n".encode())
    request = urllib.request.Request(base + "fizzup/upload.html", data=b"".join(parts), method="POST",
                                     headers={"Content-Type": f"multipart/form-data; boundary={boundary}"})
    try:
        with urllib.request.urlopen(request, timeout=10) as answer:
            print(answer.read().decode(errors="replace"))
            return 0
    except urllib.error.HTTPError as e:
        print(e.read().decode(errors="replace"))
        return 1


if __name__ == "__main__":
    sys.exit(main())
