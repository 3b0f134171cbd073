#!/usr/bin/env python3
"""Puts the game's two fonts into res/fonts: the CJK collection as AlienFont.ttc and its first
face as a plain NormalFont.ttf, with the font's licence beside them."""
import argparse
import os
import shutil

from fontTools.ttLib import TTCollection


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ttc", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    shutil.copyfile(args.ttc, os.path.join(args.out, "AlienFont.ttc"))

    collection = TTCollection(args.ttc)
    face = collection.fonts[0]
    # Keep the font's own modification date so that every run writes the same bytes.
    face.recalcTimestamp = False
    face.save(os.path.join(args.out, "NormalFont.ttf"), reorderTables=True)

    shutil.copyfile(args.licence, os.path.join(args.out, "wqy-microhei-copyright.txt"))
    with open(os.path.join(args.out, "FONTS.txt"), "w", encoding="utf-8") as note:
        note.write("NormalFont.ttf and AlienFont.ttc are WenQuanYi Micro Hei (Debian package\n"
                   "fonts-wqy-microhei); NormalFont.ttf is the first face of the collection.\n"
                   "Its licence terms are in wqy-microhei-copyright.txt.\n")


if __name__ == "__main__":
    main()
