#!/usr/bin/python3
"""Prints the name and description of every accessible object that the
programs on the accessibility bus (AT-SPI) show, one "name<TAB>description"
line each, walking each program's tree from its root. The bus is the one the
session bus (DBUS_SESSION_BUS_ADDRESS) names; exits 1 if there is none.

Only GLib's D-Bus binding is used (python3-gi), not the AT-SPI client
library: the objects are read through their D-Bus interface directly.
"""
import sys

from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT = "/org/a11y/atspi/accessible/root"
TIMEOUT_MS = 2000


def call(bus, name, path, interface, method, args=None, reply="(v)"):
    return bus.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()


def prop(bus, name, path, key):
    return call(bus, name, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (ACCESSIBLE, key)))[0]


def walk(bus, name, path, seen, depth=0):
    if (name, path) in seen or depth > 40:
        return
    seen.add((name, path))
    try:
        print(f"{prop(bus, name, path, 'Name')}\t{prop(bus, name, path, 'Description')}")
        children = call(bus, name, path, ACCESSIBLE, "GetChildren", reply="(a(so))")[0]
    except GLib.Error:
        return
    for child_name, child_path in children:
        walk(bus, child_name or name, child_path, seen, depth + 1)


def main():
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                       reply="(s)")[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        names = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "ListNames", reply="(as)")[0]
    except GLib.Error as error:
        print(f"no accessibility bus: {error.message}", file=sys.stderr)
        return 1
    seen = set()
    for name in names:
        if name.startswith(":"):
            walk(bus, name, ROOT, seen)
    return 0


if __name__ == "__main__":
    sys.exit(main())
