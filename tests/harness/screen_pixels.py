"""The pixels an X server holds for a part of its screen, read with Xlib's XGetImage through
ctypes (libX11 is there wherever an X server is), and the contrast of colours as WCAG 2
defines it, for tests that judge what the pupil sees rather than what the program meant.

    pixels = screen_pixels(x.display, left, top, width, height)   # rows of (r, g, b)
    box, text, ratio = text_contrast(pixels)
"""

import collections
import ctypes
import ctypes.util

_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


def screen_pixels(display, left, top, width, height):
    """The screen's pixels in the rectangle, as rows of (r, g, b), on a 24-bit true-colour
    screen (as the harness's Xvfb has)."""
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        image = xlib.XGetImage(connection, xlib.XDefaultRootWindow(connection), left, top,
                               width, height, _ALL_PLANES, _Z_PIXMAP)
        if not image:
            raise RuntimeError(f"XGetImage of {width}x{height}+{left}+{top} failed")
        try:
            found = image.contents
            if (found.bits_per_pixel, found.red_mask, found.green_mask, found.blue_mask) != \
                    (32, 0xFF0000, 0xFF00, 0xFF) or found.byte_order != 0:
                raise RuntimeError("not a 24-bit true-colour screen in 32-bit pixels")
            data = ctypes.string_at(found.data, found.bytes_per_line * height)
            return [[(data[row * found.bytes_per_line + 4 * column + 2],
                      data[row * found.bytes_per_line + 4 * column + 1],
                      data[row * found.bytes_per_line + 4 * column])
                     for column in range(width)] for row in range(height)]
        finally:
            xlib.XFree(ctypes.cast(found.data, ctypes.c_void_p))
            xlib.XFree(ctypes.cast(image, ctypes.c_void_p))
    finally:
        xlib.XCloseDisplay(connection)


def _linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(colour):
    r, g, b = (_linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG 2's contrast ratio, 1 to 21."""
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def text_contrast(pixels):
    """(box, text, ratio) of a patch holding one text on a plain box: the box is the colour
    most of its pixels have, the text the pixel that stands out from it the most (the inside
    of a stroke)."""
    counts = collections.Counter(pixel for row in pixels for pixel in row)
    box = counts.most_common(1)[0][0]
    text = max(counts, key=lambda pixel: contrast(pixel, box))
    return box, text, contrast(text, box)
