# The framework's service panels in canvas pixels: the warning panel's body and buttons, the
# service message's backing, the no-connection picture, the progress ring and the check box.
from lib import *
from ui import stroke_icon, annulus

DEPTH = 10      # how far a button's side shows below its face
PANEL_R = 40    # corner radius of the panel body
BTN_W, BTN_H = 240, 84


def panel_body(w=240, h=240):
    """A cream card with its depth below, made to be nine-sliced (corners 48 x 60)."""
    x0, y0 = -w / 2, -h / 2
    body = rrect(x0, y0, w, h - 16, PANEL_R)
    depth = rrect(x0, y0 + 16, w, h - 16, PANEL_R)
    gloss = clip_half(rrect(x0 + 14, y0 + 12, w - 28, 40, 20), 0, 1, -(y0 + 12))
    return [poly(depth, S['cream'], INK, UW), poly(body, P['cream'], INK, UW),
            poly(gloss, P['white'], op=0.7)]


def wide_button(col, down):
    """A pill button with a side below its face; the face sinks when pressed."""
    r = BTN_H / 2
    x0 = -BTN_W / 2
    face_y = DEPTH - 3 if down else 0
    face = rrect(x0, -r + face_y, BTN_W, BTN_H, r, 16)
    out = [poly(hull(rrect(x0 - UW / 2, -r - UW / 2, BTN_W + UW, BTN_H + UW, r + UW / 2, 16) +
                     rrect(x0 - UW / 2, -r + DEPTH - UW / 2, BTN_W + UW, BTN_H + UW, r + UW / 2, 16)),
                INK),
           poly(rrect(x0 + UW / 2, -r + DEPTH + UW / 2, BTN_W - UW, BTN_H - UW, r - UW / 2, 16), S[col]),
           poly(rrect(x0 + UW / 2, -r + face_y + UW / 2, BTN_W - UW, BTN_H - UW, r - UW / 2, 16), P[col])]
    if down:
        out.append(poly(face, SHADE, op=0.12))
    else:
        out.append(poly(rotate(ellipse_pts(x0 + 30, -r * 0.45, 16, 8, 24), -30, x0 + 30, -r * 0.45),
                        P['white'], op=0.35))
    out.append(shade(clip_half(face, 0, -1, face_y + r * 0.45), 0.12))
    out.append(poly(face, None, INK, UW))
    return out


def message_back(w=120, h=64):
    """The dark rounded backing of the one-line service message, nine-sliced (corners 32)."""
    r = h / 2
    shape = rrect(-w / 2, -r, w, h, r, 16)
    return [poly(shape, P['charcoal'], INK, UW, op=0.88)]


def no_internet():
    """The wireless fan in steel with a red badge and a white cross: no connection."""
    cx, cy = -8, 44
    a0, a1 = math.radians(-135), math.radians(-45)
    out = []
    for r0, r1 in ((30, 48), (62, 80), (94, 112)):
        band = annulus(cx, cy, r0, r1, a0, a1, 28)
        out += [poly(band, P['steel'], INK, UW),
                shade(clip(band, [(cx, cy), (cx + 200, cy - 200), (cx + 200, cy + 10)]), 0.18)]
    out += [circle(cx, cy, 14, P['steel'], INK, UW), circle(cx - 4, cy - 4, 4, P['white'], op=0.6)]
    bx, by, br = 58, 34, 38
    out += [circle(bx, by, br, P['red'], INK, UW),
            shade(crescent((bx, by), br - UW / 2, (bx - 8, by - 9), br), 0.16),
            poly(rotate(ellipse_pts(bx - 14, by - 17, 9, 5, 20), -40, bx - 14, by - 17), P['white'], op=0.4)]
    # Both ink edges before both cores, so the cross reads as one shape.
    a = stroke_icon([(bx - 13, by - 13), (bx + 13, by + 13)], 10)
    b = stroke_icon([(bx - 13, by + 13), (bx + 13, by - 13)], 10)
    out += [a[0], b[0], a[1], b[1]]
    return out


def indicator():
    """The progress ring: a thick orange band round an open middle, cut by its fill amount."""
    band = annulus(0, 0, 36, 58, 0, 2 * math.pi - 1e-3, 64)
    return [poly(band, P['orange'], INK, UW),
            shade(clip(band, [(0, 0), (80, -80), (80, 80)]), 0.14),
            poly(annulus(0, 0, 44, 52, math.radians(100), math.radians(160), 16), P['white'], op=0.45)]


def toggle_box():
    """The warning panel's check box: a white square with the ink outline and a soft shade."""
    box = rrect(-22, -22, 44, 44, 9)
    return [poly(box, P['white'], INK, UW), shade(clip_half(box, 0, -1, 6), 0.1)]


def toggle_check():
    """The tick that shows in the box while it is on, green in an ink edge."""
    return stroke_icon([(-13, 1), (-4, 11), (14, -11)], 8, P['green'])


def build():
    write('ui/service/panel_body.svg', (-123, -123, 246, 246), panel_body())
    for name, col in (('accept', 'green'), ('cancel', 'red')):
        vb = (-BTN_W / 2 - UW / 2, -BTN_H / 2 - UW / 2, BTN_W + UW, BTN_H + DEPTH + UW)
        write('ui/service/button_%s_up.svg' % name, vb, wide_button(col, False))
        write('ui/service/button_%s_down.svg' % name, vb, wide_button(col, True))
    write('ui/service/message_back.svg', (-63, -35, 126, 70), message_back())
    write('ui/service/nointernet.svg', (-128, -80, 256, 160), no_internet())
    write('ui/service/indicator.svg', (-64, -64, 128, 128), indicator())
    write('ui/service/toggle_box.svg', (-26, -26, 52, 52), toggle_box())
    write('ui/service/toggle_check.svg', (-26, -26, 52, 52), toggle_check())


if __name__ == '__main__':
    build()
