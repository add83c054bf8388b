#!/usr/bin/env python3
"""Writes FILE.gz beside every file of the page's folder (not the .gz ones), as served.

    gzip_site.py SITE_FOLDER

Level 9 with no name or time inside, so the same input gives the same bytes; a .gz already
newer than its file is left alone.
"""

import gzip
import os
import sys


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        sys.exit(__doc__)
    site = argv[1]
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith(".gz") or not os.path.isfile(path):
            continue
        target = path + ".gz"
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        with open(target + ".part", "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as out:
                out.write(data)
        os.replace(target + ".part", target)


if __name__ == "__main__":
    main(sys.argv)
