# Interface art in canvas pixels: buttons, panels, gauges, the kick hint.
from lib import *

BR = 68      # button radius
DEPTH = 10   # how far the button's side shows below its face


def icon_poly(pts, fill=P['white']):
    return poly(pts, fill, INK, UW)


def stroke_icon(pts, width, fill=P['white']):
    """A thick line icon: ink edge around a white core."""
    return [poly(pts, None, INK, width + 2 * UW, closed=False), poly(pts, None, fill, width, closed=False)]


def annulus(cx, cy, r0, r1, a0, a1, n=32):
    return arc_pts(cx, cy, r1, a0, a1, n) + arc_pts(cx, cy, r0, a1, a0, n)


def icon(name):
    if name in ('play', 'resume'):
        return [icon_poly([(-20, -32), (34, 0), (-20, 32)])]
    if name == 'pause':
        return [icon_poly(rrect(-28, -32, 20, 64, 6)), icon_poly(rrect(8, -32, 20, 64, 6))]
    if name == 'menu':
        return [icon_poly(rrect(-32, -30 + 23 * i, 64, 14, 7)) for i in range(3)]
    if name == 'restart':
        a0, a1 = math.radians(-50), math.radians(220)
        head = [(36 * math.cos(a0) + 2, 36 * math.sin(a0) - 24), (30 * math.cos(a0) + 20, 30 * math.sin(a0) + 10),
                (14, -6)]
        head = [(30, -34), (36, 2), (4, -12)]
        return [icon_poly(annulus(0, 2, 20, 34, a0 + 0.15, a1)), icon_poly(head)]
    if name in ('sound_on', 'sound_off'):
        spk = [(-38, -12), (-22, -12), (-2, -32), (-2, 32), (-22, 12), (-38, 12)]
        out = [icon_poly(spk)]
        if name == 'sound_on':
            out += [icon_poly(annulus(0, 0, 10, 18, -0.8, 0.8)), icon_poly(annulus(0, 0, 26, 34, -0.8, 0.8))]
        else:
            out += stroke_icon([(10, -14), (36, 12)], 9) + stroke_icon([(10, 12), (36, -14)], 9)
        return out
    if name == 'quit_yes':
        return stroke_icon([(-28, 2), (-8, 22), (28, -20)], 14)
    if name in ('quit_no', 'close'):
        return stroke_icon([(-22, -22), (22, 22)], 14) + stroke_icon([(-22, 22), (22, -22)], 14)
    if name == 'rate':
        return [icon_poly(rounded_star(0, 3, 40, 18), P['yellow'])]
    if name == 'balls':  # a ball with its seam, for the ball panel
        return [circle(0, 0, 34, P['white'], INK, UW),
                poly(arc_pts(0, 0, 34, math.radians(200), math.radians(340), 16), None, INK, UW, closed=False),
                circle(0, 0, 10, P['yellow'], INK, UW)]
    if name == 'buy':  # a coin
        return [circle(0, 0, 32, P['yellow'], INK, UW), circle(0, 0, 18, None, INK, UW)]
    if name == 'select':
        return stroke_icon([(-28, 2), (-8, 22), (28, -20)], 14)
    raise ValueError(name)


BUTTONS = {'play': 'green', 'pause': 'blue', 'resume': 'green', 'menu': 'purple', 'restart': 'orange',
           'sound_on': 'blue', 'sound_off': 'blue', 'quit_yes': 'green', 'quit_no': 'red', 'rate': 'purple',
           'close': 'red', 'balls': 'orange', 'buy': 'green', 'select': 'blue'}
SMALL_BUTTONS = {'close': 46}  # radius of the buttons smaller than the others


def rate_star():
    """One star of the rate-me panel, lit: the panel dims the ones not chosen."""
    st = rounded_star(0, 4, 64, 29)
    return [poly(st, P['yellow'], INK, UW), shade(clip_half(st, 1, 0.5, -2), 0.15),
            poly(rotate(ellipse_pts(-18, -20, 12, 6, 16), -40, -18, -20), P['white'], op=0.45)]


def button(name, down, r=BR):
    col = BUTTONS[name]
    face_y = DEPTH - 3 if down else 0
    k = r / BR
    out = [poly(hull(circle_pts(0, 0, r + UW / 2, 72) + circle_pts(0, DEPTH, r + UW / 2, 72)), INK),
           circle(0, DEPTH, r - UW / 2, S[col]),
           circle(0, face_y, r - UW / 2, P[col])]
    if down:
        out.append(circle(0, face_y, r - UW / 2, SHADE, op=0.12))
    else:
        out.append(poly(rotate(ellipse_pts(-r * 0.42, -r * 0.45, r * 0.3, r * 0.16, 24), -40,
                               -r * 0.42, -r * 0.45), P['white'], op=0.35))
    out.append(shade(crescent((0, face_y), r - UW / 2, (-r * 0.12, face_y - r * 0.14), r), 0.12))
    out.append(circle(0, face_y, r, None, INK, UW))
    inner = icon(name)
    t = 'translate(0 %s)' % f(face_y)
    if k != 1:
        t += ' scale(%s)' % f(k)
    out.append('<g transform="%s">' % t)
    out += inner
    out.append('</g>')
    return out


def panel(w, h, header=None, slots=(), ribbon=False, stars=False):
    """Centred panel body; header: colour name of a top strip; slots: inset rows (y, h)."""
    x0, y0 = -w / 2, -h / 2
    body = rrect(x0, y0, w, h - 16, 40)
    depth = rrect(x0, y0 + 16, w, h - 16, 40)
    out = [poly(depth, S['cream'], INK, UW), poly(body, P['cream'], INK, UW),
           poly(clip_half(rrect(x0 + 14, y0 + 12, w - 28, 40, 20), 0, 1, -(y0 + 12)), P['white'], op=0.7)]
    if header:
        strip = band_y(body, y0, y0 + 100)
        out += [poly(strip, P[header]), poly(band_y(body, y0 + 78, y0 + 100), S[header]),
                outline([(x0, y0 + 100), (x0 + w, y0 + 100)], sw=UW, closed=False), outline(body, sw=UW)]
    for sy, sh in slots:
        out.append(poly(rrect(x0 + 60, sy, w - 120, sh, 24), S['cream'], INK, UW))
        out.append(poly(band_y(rrect(x0 + 60, sy, w - 120, sh, 24), sy, sy + 12), SHADE, op=0.12))
    if ribbon:
        ry = y0 - 10
        left = [(x0 - 70, ry + 20), (x0 + 10, ry + 20), (x0 + 10, ry + 110), (x0 - 70, ry + 110), (x0 - 40, ry + 65)]
        right = [(-x, y) for x, y in left]
        mid = [(x0 - 10, ry), (-x0 + 10, ry), (-x0 + 10, ry + 90), (x0 - 10, ry + 90)]
        out += [poly(left, S['red'], INK, UW), poly(right[::-1], S['red'], INK, UW),
                poly([(x0 - 10, ry + 90), (x0 + 10, ry + 110), (x0 + 10, ry + 90)], INK),
                poly([(-x0 + 10, ry + 90), (-x0 - 10, ry + 110), (-x0 - 10, ry + 90)], INK),
                poly(mid, P['red'], INK, UW), poly(band_y(mid, ry + 70, ry + 90), SHADE, op=0.18)]
    if stars:
        for x, y, r in ((-170, y0 - 40, 70), (0, y0 - 75, 92), (170, y0 - 40, 70)):
            st = rounded_star(x, y, r, r * 0.46)
            out += [poly(st, P['yellow'], INK, UW), shade(clip_half(st, 1, 0.5, -(x + 0.5 * y)), 0.15)]
    return out


def band_y(pts, y0, y1):
    return clip_half(clip_half(pts, 0, 1, -y0), 0, -1, y1)


def gauge_half(side):
    a0, a1 = (math.pi, 1.5 * math.pi) if side == 'left' else (1.5 * math.pi, 2 * math.pi)
    col, pale = (P['red'], '#FFD0CC') if side == 'left' else (P['blue'], '#CFE4FF')
    shape = annulus(0, 0, 64, 96, a0, a1, 40)
    gid = 'wind_%s' % side
    x_end = -96 if side == 'left' else 96
    grad = lin_grad(gid, 0, -96, x_end, 0, [(0, pale, 1), (1, col, 1)])
    return [poly(shape, 'url(#%s)' % gid), shade(clip(shape, circle_pts(0, 0, 74, 64)), 0.15),
            outline(shape, sw=UW)], grad


def wind_gauge_back():
    track = annulus(0, 0, 58, 102, math.pi, 2 * math.pi, 64)
    out = [poly(track, P['white'], INK, UW), poly(annulus(0, 0, 64, 96, math.pi, 2 * math.pi, 64), '#D9DEE6')]
    for i in range(9):
        a = math.pi + math.pi * i / 8
        r0 = 102 + 4
        r1 = 102 + (18 if i % 2 == 0 else 11)
        out.append(outline([(r0 * math.cos(a), r0 * math.sin(a)), (r1 * math.cos(a), r1 * math.sin(a))], sw=UW,
                           closed=False))
    return out


def angle_gauge_back():
    quarter = [(0, 0)] + arc_pts(0, 0, 120, -math.pi / 2, 0, 40)
    out = [poly(quarter, P['white'], op=0.35), outline(quarter, sw=UW)]
    for i in range(1, 6):
        a = -math.pi / 2 * i / 6
        out.append(outline([(106 * math.cos(a), 106 * math.sin(a)), (120 * math.cos(a), 120 * math.sin(a))],
                           sw=UW * 0.7, closed=False))
    return out


def angle_gauge_fill():
    quarter = [(0, 0)] + arc_pts(0, 0, 112, -math.pi / 2, 0, 40)
    grad = lin_grad('angle_fill', 112, 0, 0, -112, [(0, P['green'], 1), (0.5, P['yellow'], 1), (1, P['red'], 1)])
    return [poly(quarter, 'url(#angle_fill)', op=0.9)], grad


def kick_hint():
    prims = [lambda d: rrect(-26 - d, -8 - d, 52 + 2 * d, 46 + 2 * d, 16 + d),
             lambda d: capsule(-10, -8, 9 + d, -10, -52, 9 + d),
             lambda d: capsule(-28, 12, 8 + d, -40, -4, 8 + d),
             lambda d: capsule(6, -6, 8 + d, 6, -22, 8 + d),
             lambda d: capsule(20, -2, 7.5 + d, 20, -14, 7.5 + d)]
    hand = union_layers(prims, P['white'], S['white'], 4, sw=UW)
    arrow = []
    for i in range(5):
        t0, t1 = i / 5, i / 5 + 0.11
        p = lambda t: (-10 - 110 * t, -62 + 120 * t * t)
        arrow += stroke_icon([p(t0), p(t1)], 8, P['yellow'])
    tip = (-128, 72)
    head = [(tip[0] - 6, tip[1] + 20), (tip[0] - 14, tip[1] - 20), (tip[0] + 24, tip[1] - 4)]
    return ([circle(-10, -60, 26, P['white'], op=0.35), circle(-10, -60, 26, None, INK, UW)] + arrow +
            [poly(head, P['yellow'], INK, UW)] + hand)


def build():
    for name in BUTTONS:
        r = 96 if name == 'play' else SMALL_BUTTONS.get(name, BR)
        half = r + UW
        vb = (-half, -half, 2 * half, 2 * half + DEPTH)
        write('ui/buttons/button_%s_up.svg' % name, vb, button(name, False, r))
        write('ui/buttons/button_%s_down.svg' % name, vb, button(name, True, r))
    write('ui/panels/panel_win.svg', (-540, -520, 1080, 940),
          panel(900, 700, slots=((-150, 120), (30, 120)), ribbon=True, stars=True))
    write('ui/panels/panel_pause.svg', (-330, -270, 660, 540), panel(640, 520, header='blue'))
    write('ui/panels/panel_quit.svg', (-370, -230, 740, 460), panel(720, 440, header='orange'))
    write('ui/panels/panel_balls.svg', (-720, -300, 1440, 600), panel(1400, 560, header='orange'))
    write('ui/panels/panel_rate.svg', (-400, -280, 800, 560), panel(780, 540, header='purple'))
    write('ui/rate_me/star.svg', (-72, -72, 144, 144), rate_star())
    write('ui/panels/dimmer.svg', (0, 0, 16, 16), poly([(-2, -2), (18, -2), (18, 18), (-2, 18)], '#000000'))
    for side in ('left', 'right'):
        body, grad = gauge_half(side)
        vb = (-100, -100, 103, 103) if side == 'left' else (-3, -100, 103, 103)
        write('ui/gauges/wind_gauge_%s.svg' % side, vb, body, grad)
    write('ui/gauges/wind_gauge_back.svg', (-124, -124, 248, 128), wind_gauge_back())
    write('ui/gauges/wind_gauge_hub.svg', (-20, -20, 40, 40),
          [circle(0, 0, 16, P['steel'], INK, UW), circle(-4, -4, 5, P['white'], op=0.6)])
    write('ui/gauges/angle_gauge_back.svg', (-4, -124, 128, 128), angle_gauge_back())
    body, grad = angle_gauge_fill()
    write('ui/gauges/angle_gauge_fill.svg', (-4, -124, 128, 128), body, grad)
    write('ui/kick_hint.svg', (-160, -96, 210, 200), kick_hint())


if __name__ == '__main__':
    build()
