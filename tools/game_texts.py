"""Reads every text the game can show, for the font tools: the language table of content/texts/,
the title scene's loading texts in game/LoadingText.cpp and the fixed texts of the scenes.
Standard library only."""

import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LANGUAGES_FILE = ROOT / "content" / "texts" / "languages.json"
LOADING_TEXT_SOURCE = ROOT / "game" / "LoadingText.cpp"
SCENES_FOLDER = ROOT / "content" / "scenes"

# Every font carries these too: scores, the ": " before a caption's score, percentages and ranks.
NUMBER_CHARACTERS = "0123456789%#+-.,: "


# Characters that the text shaper takes apart before it looks glyphs up: Thai SARA AM is drawn as
# NIKHAHIT and SARA AA, so a font with only SARA AM shows an empty box in its place.
SHAPED_AS = {"\u0e33": "\u0e4d\u0e32"}


def glyph_characters(text):
    """The characters whose glyphs drawing `text` takes."""
    used = set(text)
    for c in text:
        used.update(SHAPED_AS.get(c, ""))
    return used


def load_languages(path=LANGUAGES_FILE):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def loading_texts(path=LOADING_TEXT_SOURCE):
    """The text literals of the title scene's loading-text table, without the language and script
    tags it matches on."""
    source = Path(path).read_text(encoding="utf-8")
    literals = re.findall(r'"((?:[^"\\]|\\.)*)"', source)
    tags = set(re.findall(r'\{"([A-Za-z-]+)",', source)) | set(re.findall(r'==\s*"([A-Za-z-]+)"', source))
    return [text for text in literals if text not in tags and not text.endswith(".h")]


def unmatched_loading_texts(table):
    """The title scene's loading texts that are no language's loading text. The title scene draws
    its text with the font of the device's language, so each must be that language's own text."""
    own = {language["texts"]["loadingText"] for language in table["languages"]}
    return [text for text in loading_texts() if text not in own]


def scene_texts(folder=SCENES_FOLDER):
    """Every label text written in a scene file: the texts that no language replaces."""
    texts = []

    def walk(node):
        if isinstance(node, dict):
            label = node.get("text")
            if isinstance(label, dict) and isinstance(label.get("text"), str):
                texts.append(label["text"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for scene in sorted(Path(folder).glob("*.json")):
        with open(scene, encoding="utf-8") as f:
            walk(json.load(f))
    return texts


def characters_every_font_needs(scenes_folder=SCENES_FOLDER):
    return set(NUMBER_CHARACTERS) | set("".join(scene_texts(scenes_folder)))


def characters_by_font(table):
    """For each font file of the table, the characters its languages' texts use."""
    by_font = {}
    for language in table["languages"]:
        used = by_font.setdefault(language["font"], set())
        for text in language["texts"].values():
            used.update(glyph_characters(text))
    return by_font
