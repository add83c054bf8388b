#!/usr/bin/env python3
"""Cuts the game's Chinese font down to the characters its texts use, for the browser build.

    font_subset.py FONT OUTPUT ROOT...

Every character of every text file under the ROOTs (resources, tables, sources) is kept, with
printable ASCII. The whole font is 5 MB, the subset a small part of it. The build stops, naming
the file, line and column, when a text needs a character the font has no glyph for: the game
would draw an empty box there.
"""

import os
import sys

TEXT_SUFFIXES = {".json", ".tsv", ".txt", ".cpp", ".h", ".md", ".csv", ".play"}


def gather(roots):
    """{character: (path, line, column) of its first use} over every text file under roots."""
    used = {}
    for root in roots:
        paths = []
        if os.path.isfile(root):
            paths.append(root)
        else:
            for folder, _, names in os.walk(root):
                paths.extend(os.path.join(folder, n) for n in names if os.path.splitext(n)[1] in TEXT_SUFFIXES)
        for path in sorted(paths):
            try:
                with open(path, encoding="utf-8") as f:
                    lines = f.read().splitlines()
            except UnicodeDecodeError as e:
                sys.exit(f"font_subset: {path}: not UTF-8 text at byte {e.start}")
            for number, line in enumerate(lines, 1):
                for column, ch in enumerate(line, 1):
                    if ord(ch) >= 0x80 and ch not in used:
                        used[ch] = (path, number, column)
    return used


# Characters that are layout, not ink: the font need not draw them.
INVISIBLE = {"\u200b", "\u200c", "\u200d", "\ufeff", "\u00a0", "\u3000", "\ufe0f"}


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    font_path, output, roots = argv[1], argv[2], argv[3:]
    from fontTools import subset
    from fontTools.ttLib import TTFont

    used = gather(roots)
    try:
        source = TTFont(font_path, fontNumber=0, lazy=True)
    except Exception as e:  # fontTools raises several kinds for a bad file
        sys.exit(f"font_subset: cannot read {font_path}: {e}")
    cmap = source.getBestCmap()
    # Comment, log-only and source-code characters do not need glyphs, but all the game can show
    # is drawn from resources and tables: those must be covered.
    missing = []
    for ch, (path, line, column) in sorted(used.items(), key=lambda item: item[1]):
        if ord(ch) in cmap or ch in INVISIBLE:
            continue
        shown = not path.endswith((".cpp", ".h", ".md"))
        if shown:
            missing.append(f"{path}:{line}:{column}: U+{ord(ch):04X} {ch!r} has no glyph in {font_path}")
    if missing:
        sys.exit("font_subset: texts need characters the font cannot draw:\n  " + "\n  ".join(missing))
    wanted = {c for c in range(0x20, 0x7F)} | {ord(ch) for ch in used if ord(ch) in cmap}
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    subset.save_font(font, output + ".part", options)
    # The check the game relies on: every wanted character reads back from the subset.
    kept = TTFont(output + ".part").getBestCmap()
    lost = sorted(chr(c) for c in wanted if c not in kept)
    if lost:
        os.remove(output + ".part")
        sys.exit("font_subset: the subset lost " + "".join(lost))
    os.replace(output + ".part", output)
    print(f"font_subset: {len(wanted)} characters, {os.path.getsize(output)} bytes -> {output}")


if __name__ == "__main__":
    main(sys.argv)
