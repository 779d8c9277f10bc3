#!/usr/bin/python3
"""Converts Caveat's weight-500 WOFF2 (npm @fontsource/caveat, latin subset) to Caveat-Medium.ttf.

Usage: /usr/bin/python3 convert-caveat.py <node_modules/@fontsource/caveat> [output.ttf]
Needs Debian's python3-fonttools and python3-brotli.
"""
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

package = Path(sys.argv[1])
output = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).with_name("Caveat-Medium.ttf")
font = TTFont(package / "files" / "caveat-latin-500-normal.woff2", recalcTimestamp=False)
font.flavor = None
names = {record.toUnicode() for record in font["name"].names if record.nameID == 6}
if "Caveat-Medium" not in names:
    sys.exit(f"unexpected PostScript name {names}")
font.save(output)
