#!/usr/bin/python3
"""Checks the game's texts against its fonts, the way the fonts are cut:

- every character of every text of every language has a glyph in that language's font (cmap),
  and so do the parts the shaper splits some characters into (Thai SARA AM);
- every title-scene loading text of game/LoadingText.cpp is some language's loading text, so it
  is covered by that language's font; the scenes' fixed texts and the score signs are in every font;
- every text is in composed form (NFC): the fonts map composed letters, and a decomposed accent
  would be looked up, and drawn, on its own;
- no text was left in English by mistake: a text equal to the English one must be a word the
  language really uses (listed below).

With --widths it also prints, per key, each language's width against the English one, measured
with the fonts' advance widths (no kerning), widest first: where a label may need room.

    tools/check_glyphs.py [--widths]      exits 1 on any fault"""

import sys
import unicodedata

from fontTools.ttLib import TTFont

import game_texts

# Texts the languages really write as in English.
SAME_AS_ENGLISH = {
    "Top": {"fr", "es", "pt", "de", "it", "vi", "pl", "hu", "ro", "id", "el", "cs", "ms"},
    "Score": {"fr"},
    "Ranking": {"pt", "pl"},
}


def fault_list(table, fonts):
    faults = []
    english = next(language["texts"] for language in table["languages"] if language["tag"] == "en")
    common = game_texts.characters_every_font_needs()
    for name, font in fonts.items():
        cmap = font.getBestCmap()
        for c in sorted(common):
            if ord(c) not in cmap:
                faults.append(f"{name}: no glyph for {c!r} (U+{ord(c):04X}), which every font needs")
    for language in table["languages"]:
        tag, cmap = language["tag"], fonts[language["font"]].getBestCmap()
        for key, text in language["texts"].items():
            if unicodedata.normalize("NFC", text) != text:
                faults.append(f"{tag} {key}: not in composed form: {text!r}")
            for c in sorted(game_texts.glyph_characters(text)):
                if ord(c) not in cmap:
                    faults.append(f"{tag} {key}: no glyph for {c!r} (U+{ord(c):04X}) in {language['font']}")
            if tag != "en" and text == english[key] and tag not in SAME_AS_ENGLISH.get(text, ()):
                faults.append(f"{tag} {key}: still the English text {text!r}")
    for text in game_texts.unmatched_loading_texts(table):
        faults.append(f"LoadingText.cpp: {text!r} is no language's loading text")
    return faults


def text_width(font, text):
    cmap, metrics = font.getBestCmap(), font["hmtx"].metrics
    units = sum(metrics[cmap[ord(c)]][0] for c in text if ord(c) in cmap)
    return units / font["head"].unitsPerEm


def print_widths(table, fonts):
    english = next(language for language in table["languages"] if language["tag"] == "en")
    english_font = fonts[english["font"]]
    for key in table["labels"] + table["strings"]:
        reference = text_width(english_font, english["texts"][key])
        ratios = sorted(((text_width(fonts[language["font"]], language["texts"][key]) / reference, language["tag"])
                         for language in table["languages"]), reverse=True)
        print(f"{key:24} " + " ".join(f"{tag}:{ratio:.2f}" for ratio, tag in ratios[:6]))


def main():
    table = game_texts.load_languages()
    fonts = {name: TTFont(game_texts.ROOT / "content" / name) for name in sorted(game_texts.characters_by_font(table))}
    faults = fault_list(table, fonts)
    for fault in faults:
        print(fault)
    if "--widths" in sys.argv[1:]:
        print_widths(table, fonts)
    texts = sum(len(language["texts"]) for language in table["languages"])
    print(f"{len(table['languages'])} languages, {texts} texts, {len(fonts)} fonts: "
          + ("all glyphs present" if not faults else f"{len(faults)} faults"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
