# The menu's language badge: a white globe on a rounded square, its blue face recoloured by the
# game per language. No national flags: a language is not a country.
from lib import *


def badge():
    return ['<rect x="-46" y="-46" width="92" height="92" rx="22" fill="%s"/>' % INK,
            '<rect x="-40" y="-40" width="80" height="80" rx="17" fill="#3E8ED0"/>',
            '<circle cx="0" cy="0" r="27" fill="none" stroke="#FFFFFF" stroke-width="5"/>',
            '<ellipse cx="0" cy="0" rx="11" ry="27" fill="none" stroke="#FFFFFF" stroke-width="4"/>',
            '<path d="M-27 0 L27 0 M-23 -13 L23 -13 M-23 13 L23 13" fill="none" stroke="#FFFFFF" '
            'stroke-width="4" stroke-linecap="round"/>']


def build():
    write('ui/language/language_badge.svg', (-50, -50, 100, 100), badge())


if __name__ == '__main__':
    build()
