#!/usr/bin/python3
"""Presses a window's close box: sends it the WM_DELETE_WINDOW message that a window
manager sends when the user clicks the close box of the title bar (our X server runs no
window manager, so nothing else would).

usage: caja_cierre.py WINDOW_ID   (on $DISPLAY)

A process of its own, because it talks to libX11 through ctypes.
"""
import ctypes
import sys


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("relleno", ctypes.c_long * 24)]


def main(ventana):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    pantalla = x11.XOpenDisplay(None)
    if not pantalla:
        return "cannot open the display"
    evento = XEvent()
    evento.xclient.type = 33  # ClientMessage
    evento.xclient.window = ventana
    evento.xclient.message_type = x11.XInternAtom(pantalla, b"WM_PROTOCOLS", 0)
    evento.xclient.format = 32
    evento.xclient.data[0] = x11.XInternAtom(pantalla, b"WM_DELETE_WINDOW", 0)
    evento.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(pantalla, ventana, 0, 0, ctypes.byref(evento))
    x11.XFlush(pantalla)
    x11.XCloseDisplay(pantalla)
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1], 0)))
