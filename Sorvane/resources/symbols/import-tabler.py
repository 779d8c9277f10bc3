#!/usr/bin/env python3
"""Copies the Tabler Icons this program maps and writes the few composed symbols.

Usage: import-tabler.py <path to node_modules/@tabler/icons>

Only the files listed here are copied, so the folder holds exactly what SymbolCatalog names.
Composed symbols reuse Tabler's path data (MIT, see LICENSE); a "<name>.cut.svg" beside one is
the layer that SymbolCatalog punches out of it.
"""
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent

TABLER = [
    "outline/walk", "outline/run", "outline/stretching", "filled/droplet", "filled/eye", "outline/eye",
    "filled/lungs", "outline/wind", "outline/leaf", "filled/leaf", "filled/sunset-2", "filled/sun",
    "outline/arrow-up", "outline/arrow-down", "outline/arrow-right", "outline/arrow-up-right",
    "outline/refresh", "outline/atom", "filled/heart", "outline/scale", "outline/shield-bolt",
    "filled/cloud", "outline/circle", "outline/circle-dotted", "outline/circle-dashed",
    "filled/exclamation-circle", "filled/alert-triangle", "outline/check", "filled/circle-check",
    "outline/x", "filled/circle-x", "filled/square-rounded", "outline/square-rounded-check",
    "filled/circle-pause", "filled/circle-play", "filled/circle-plus", "outline/bell-ringing",
    "filled/bell-ringing", "outline/history", "outline/adjustments-horizontal", "outline/equal",
    "outline/waveform", "outline/thermometer", "filled/shield-lock", "filled/quote",
    "outline/message-circle", "filled/message-circle", "outline/chevron-left", "outline/chevron-right",
    "outline/keyboard", "filled/keyboard", "outline/hand-stop", "outline/layout-bottombar",
]

OUTLINE_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
                'fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" '
                'stroke-linejoin="round">')
FILLED_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
               'fill="currentColor">')

DISC = '<path d="M2 12a10 10 0 1 0 20 0a10 10 0 1 0 -20 0" />'
CIRCLE = '<path d="M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0" />'


def scaled(paths, scale, cx=12, cy=12):
    """Tabler paths shrunk about the icon centre, for marks that sit inside a circle or square."""
    tx = cx - 12 * scale
    ty = cy - 12 * scale
    return f'<g transform="translate({tx:g} {ty:g}) scale({scale:g})">{paths}</g>'


POWER = '<path d="M7 6a7.75 7.75 0 1 0 10 0" /><path d="M12 4l0 8" />'
EQUAL = '<path d="M5 10h14" /><path d="M5 14h14" />'
WAVEFORM = ('<path d="M4 10.5v3" /><path d="M8 7v10" /><path d="M12 8v8" /><path d="M16 4v16" />'
            '<path d="M20 10v4" />')
HEART = '<path d="M19.5 12.572l-7.5 7.428l-7.5 -7.428a5 5 0 1 1 7.5 -6.566a5 5 0 1 1 7.5 6.572" />'
SQUARE_ROUNDED = '<path d="M12 2c8 0 10 2 10 10s-2 10 -10 10s-10 -2 -10 -10s2 -10 10 -10z" />'
SUN = ('<path d="M12 7a5 5 0 1 1 -4.995 5.217l-.005 -.217l.005 -.217a5 5 0 0 1 4.995 -4.783z" />'
       '<path d="M12 2a1 1 0 0 1 1 1v1a1 1 0 0 1 -2 0v-1a1 1 0 0 1 1 -1z" />'
       '<path d="M19.107 4.893a1 1 0 0 1 0 1.414l-.7 .7a1 1 0 0 1 -1.414 -1.414l.7 -.7a1 1 0 0 1 1.414 0z" />'
       '<path d="M21 11a1 1 0 0 1 0 2h-1a1 1 0 0 1 0 -2z" />'
       '<path d="M6.307 4.893l.7 .7a1 1 0 0 1 -1.414 1.414l-.7 -.7a1 1 0 0 1 1.414 -1.414z" />'
       '<path d="M4 11a1 1 0 0 1 0 2h-1a1 1 0 0 1 0 -2z" />')
CLOUD = ('<path d="M10.04 4.305c2.195 -.667 4.615 -.224 6.36 1.176c1.386 1.108 2.188 2.686 2.252 4.34l.003 .212'
         'l.091 .003c2.3 .107 4.143 1.961 4.25 4.27l.004 .211c0 2.407 -1.885 4.372 -4.255 4.482l-.21 .005h-11.878'
         'l-.222 -.008c-2.94 -.11 -5.317 -2.399 -5.43 -5.263l-.005 -.216c0 -2.747 2.08 -5.01 4.784 -5.417l.114 -.016'
         'l.07 -.181c.663 -1.62 2.056 -2.906 3.829 -3.518l.244 -.08z" />')
CLOUD_EDGE = CLOUD.replace('<path ', '<path fill="none" stroke="currentColor" stroke-width="2.5" ')

# name -> (svg body, cut body or None)
COMPOSED = {
    "power-circle": (OUTLINE_HEAD + CIRCLE + scaled(POWER, 0.55) + "</svg>", None),
    "power-circle-filled": (FILLED_HEAD + DISC + "</svg>",
                            OUTLINE_HEAD + scaled(POWER, 0.55) + "</svg>"),
    "equal-circle-filled": (FILLED_HEAD + DISC + "</svg>",
                            OUTLINE_HEAD + scaled(EQUAL, 0.6) + "</svg>"),
    "waveform-circle-filled": (FILLED_HEAD + DISC + "</svg>",
                               OUTLINE_HEAD + scaled(WAVEFORM, 0.55) + "</svg>"),
    "heart-square-filled": (FILLED_HEAD + SQUARE_ROUNDED + "</svg>",
                            OUTLINE_HEAD + scaled(HEART, 0.55, 12, 12.5) + "</svg>"),
    "circle-bottom-half": (OUTLINE_HEAD + CIRCLE + '<path fill="currentColor" d="M3 12h18a9 9 0 0 1 -9 9a9 9 0 0 1 -9 -9z" />'
                           + "</svg>", None),
    "circle-inset-filled": (OUTLINE_HEAD + CIRCLE
                            + '<path fill="currentColor" stroke="none" d="M6.5 12a5.5 5.5 0 1 0 11 0a5.5 5.5 0 1 0 -11 0" />'
                            + "</svg>", None),
    "cloud-sun-filled": (FILLED_HEAD + scaled(SUN, 0.62, 15.5, 8) + scaled(CLOUD, 0.78, 10.5, 14.2) + "</svg>",
                         OUTLINE_HEAD + scaled(CLOUD_EDGE, 0.78, 10.5, 14.2) + "</svg>"),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = pathlib.Path(sys.argv[1]) / "icons"
    for name in TABLER:
        target = HERE / "tabler" / f"{name}.svg"
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source / f"{name}.svg", target)
    shutil.copyfile(source.parent / "LICENSE", HERE / "LICENSE")
    composed = HERE / "composed"
    composed.mkdir(exist_ok=True)
    for name, (body, cut) in COMPOSED.items():
        (composed / f"{name}.svg").write_text(body + "\n")
        if cut:
            (composed / f"{name}.cut.svg").write_text(cut + "\n")


if __name__ == "__main__":
    main()
