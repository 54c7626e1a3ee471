#!/usr/bin/python3
"""Cuts the game's fonts out of Debian's Noto fonts, keeping only the characters the game shows:
every text of every language (content/texts/languages.json), the title scene's loading texts
(game/LoadingText.cpp), the scenes' fixed texts, digits and the signs scores are written with.
The full fonts are tens of MiB; the cut ones are what ships in content/fonts/.

    tools/install-font-tools.sh      # fontTools and the Noto packages, once
    tools/subset_fonts.py [CONTENT_FOLDER]   (default: content; the fonts go to its fonts/)

The output is the same byte for byte on every run from the same Debian packages: timestamps are
taken from the source fonts, never from the clock."""

import io
import re
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTCollection, TTFont

import game_texts

NOTO_CORE = Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = Path("/usr/share/fonts/opentype/noto")
LICENCE_SOURCE = Path("/usr/share/doc/fonts-noto-cjk/copyright")
LATIN_SOURCE = NOTO_CORE / "NotoSans-Bold.ttf"


@dataclass(frozen=True)
class Source:
    path: Path
    # The face's PostScript name inside a collection; None for a single font file.
    face: str | None = None
    # A script font without Latin letters gets the Latin font's glyphs merged in, for the brand
    # names, numbers and dots its texts mix in (SDL_ttf draws one label with one font).
    with_latin: bool = False


# Keyed by the font path that languages.json gives each language. Bold: labels on wood need weight.
SOURCES = {
    "fonts/NotoSans-Bold.ttf": Source(LATIN_SOURCE),
    "fonts/NotoSansThai-Bold.ttf": Source(NOTO_CORE / "NotoSansThai-Bold.ttf", with_latin=True),
    # The same code point is drawn differently in each region: each language gets its own face.
    "fonts/NotoSansCJKsc-Bold.otf": Source(NOTO_CJK / "NotoSansCJK-Bold.ttc", "NotoSansCJKsc-Bold"),
    "fonts/NotoSansCJKtc-Bold.otf": Source(NOTO_CJK / "NotoSansCJK-Bold.ttc", "NotoSansCJKtc-Bold"),
    "fonts/NotoSansCJKjp-Bold.otf": Source(NOTO_CJK / "NotoSansCJK-Bold.ttc", "NotoSansCJKjp-Bold"),
    "fonts/NotoSansCJKkr-Bold.otf": Source(NOTO_CJK / "NotoSansCJK-Bold.ttc", "NotoSansCJKkr-Bold"),
}


def open_source(source):
    if source.face is None:
        return TTFont(source.path, recalcTimestamp=False)
    collection = TTCollection(source.path, recalcTimestamp=False)
    for font in collection.fonts:
        if font["name"].getDebugName(6) == source.face:
            return font
    raise SystemExit(f"{source.path} has no face {source.face}")


def subset_options(keep_hinting):
    options = subset.Options()
    # Every shaping feature stays: Thai marks stack and Vietnamese accents sit through GSUB/GPOS.
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.hinting = keep_hinting
    return options


def cut(font, characters, keep_hinting=True):
    subsetter = subset.Subsetter(subset_options(keep_hinting))
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(font)
    return font


def save(font, path, dates):
    """Writes `font` with the creation and modification dates of its source, so a rebuild is identical."""
    font["head"].created, font["head"].modified = dates
    font.recalcTimestamp = False
    buffer = io.BytesIO()
    font.save(buffer)
    path.write_bytes(buffer.getvalue())


def source_dates(font):
    return font["head"].created, font["head"].modified


def build_with_latin(source, characters, target):
    """The script font's own characters from the script font, all others from the Latin one, merged.
    Hinting is dropped: the merger cannot join two fonts' hinting programs."""
    script_font = open_source(source)
    own = {c for c in characters if ord(c) in script_font.getBestCmap() and not c.isascii()}
    dates = source_dates(script_font)
    with tempfile.TemporaryDirectory() as folder:
        script_part = Path(folder) / "script.ttf"
        latin_part = Path(folder) / "latin.ttf"
        save(cut(script_font, own, keep_hinting=False), script_part, dates)
        latin_font = TTFont(LATIN_SOURCE, recalcTimestamp=False)
        save(cut(latin_font, characters - own, keep_hinting=False), latin_part, dates)
        merged = Merger().merge([str(script_part), str(latin_part)])
    save(merged, target, dates)


def build(source, characters, target):
    if source.with_latin:
        build_with_latin(source, characters, target)
        return
    font = open_source(source)
    save(cut(font, characters), target, source_dates(font))


def licence_text():
    """The SIL Open Font Licence as the Debian package's copyright file gives it, unindented."""
    copyright_file = LICENCE_SOURCE.read_text(encoding="utf-8")
    match = re.search(r"^License: SIL-1\.1\n((?: .*\n?)+)", copyright_file, re.MULTILINE)
    if not match:
        raise SystemExit(f"no licence text found in {LICENCE_SOURCE}")
    lines = [line[1:] for line in match.group(1).splitlines()]
    return "\n".join("" if line == "." else line for line in lines).strip("\n") + "\n"


def write_licence(folder):
    notices = []
    for name, source in SOURCES.items():
        notices.append(f"{Path(name).name}: cut from {source.path.name}"
                       + (f" (face {source.face})" if source.face else "")
                       + (f", with glyphs of {LATIN_SOURCE.name}" if source.with_latin else "")
                       + f"\n  {open_source(source)['name'].getDebugName(0)}")
    header = ("The fonts in this folder are subsets of the Noto fonts shipped by Debian\n"
              "(fonts-noto-core, fonts-noto-cjk), made by tools/subset_fonts.py. They are\n"
              "licensed under the SIL Open Font License, Version 1.1, below.\n\n")
    (folder / "OFL.txt").write_text(header + "\n".join(notices) + "\n\n" + licence_text(), encoding="utf-8")


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else game_texts.ROOT / "content"
    table = game_texts.load_languages()
    by_font = game_texts.characters_by_font(table)
    unknown = set(by_font) - set(SOURCES)
    if unknown:
        raise SystemExit(f"languages.json names fonts this tool does not make: {sorted(unknown)}")
    # Each title-scene loading text is cut into its language's font along with that language's texts.
    unmatched = game_texts.unmatched_loading_texts(table)
    if unmatched:
        raise SystemExit(f"game/LoadingText.cpp has loading texts no language has: {unmatched}")
    common = game_texts.characters_every_font_needs()
    (output / "fonts").mkdir(parents=True, exist_ok=True)
    for name, source in SOURCES.items():
        characters = by_font.get(name, set()) | common
        target = output / name
        build(source, characters, target)
        print(f"{name}: {len(characters)} characters, {target.stat().st_size} bytes")
    write_licence(output / "fonts")


if __name__ == "__main__":
    main()
