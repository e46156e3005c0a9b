# Effects and markers: trajectory dot, corners, fire, explosion, weather, bonus rings.
from lib import *

RAIN_LINE = '#2563B8'


def trajectory_dot():
    # drawn at ten times its size on screen: the game scales the dots to 0.1 .. 0.05
    return [circle(0, 0, 70, P['white']), shade(crescent((0, 0), 70, (-18, -20), 74), 0.16),
            circle(0, 0, 70, None, INK, W * 10)]


def corner(rot):
    arm = [(2, 2), (60, 2), (60, 16), (16, 16), (16, 60), (2, 60)]
    stripe = [(7, 7), (52, 7), (52, 11), (11, 11), (11, 52), (7, 52)]
    body = [poly(arm, P['red']), poly(stripe, P['white']), outline(arm)]
    return ['<g transform="rotate(%d 0 0)">' % rot] + body + ['</g>']


def teardrop(cx, by, r, h, lean, d=0.0):
    return hull(circle_pts(cx, by - r, r + d, 36) + [(cx + lean, by - h - d * 1.4)])


def fire(k):
    ph = 2 * math.pi * k / 6
    tongues = [(-5, 7, 30 + 5 * math.sin(ph), -6 + 3 * math.sin(ph + 1)),
               (4, 6.5, 24 + 6 * math.sin(ph + 2.1), 5 + 3 * math.sin(ph + 2)),
               (0, 10, 40 + 6 * math.sin(ph + 4.2), 2 * math.sin(ph + 3))]
    out = [poly(teardrop(cx, 0, r, h, l, W / 2), INK) for cx, r, h, l in tongues]
    out += [poly(teardrop(cx, 0, r, h, l, -W / 2), P['red']) for cx, r, h, l in tongues]
    out += [poly(teardrop(cx * 0.7, -1.5, r * 0.72, h * 0.75, l * 0.7), P['orange']) for cx, r, h, l in tongues]
    out += [poly(teardrop(0, -2.5, 5.5, 20 + 4 * math.sin(ph + 1.3), 1.5 * math.sin(ph)), P['yellow'])]
    out += [poly(teardrop(0, -3, 3, 10 + 2 * math.sin(ph + 2), 0), '#FFF6C8')]
    return out


def burst_pts(r, k, n=12, jag=0.55):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * jag
        rr *= 1 + 0.12 * math.sin(i * 2.7 + k)
        a = math.pi * i / n + k * 0.2
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return pts


def explosion(k):
    out = []
    smoke = [0, 0, 0.4, 0.8, 1.0, 1.0][k]
    if smoke:
        puffs = [(-22, -10, 20), (18, -18, 24), (4, 14, 22), (-10, -30, 16), (26, 10, 16)]
        grow = 0.6 + 0.12 * k
        # later frames thin out by growing paler; overlaps would show through any opacity
        base, dark = (('#C9CCD6', '#A3A8B6'), ('#C9CCD6', '#A3A8B6'), ('#DCDFE6', '#BCC0CC'),
                      ('#E8EAF0', '#CFD2DB'))[k - 2]
        prims = [(lambda c: (lambda d: circle_pts(c[0] * grow, c[1] * grow - k * 3, c[2] * grow + d, 40)))(c)
                 for c in puffs[:5 if k < 5 else 3]]
        out += union_layers(prims, base, dark, 6)
    size = [22, 52, 60, 42, 20, 0][k]
    if size:
        out += [poly(burst_pts(size, k), P['red'], INK),
                poly(burst_pts(size * 0.72, k + 0.5, 10, 0.6), P['orange']),
                poly(burst_pts(size * 0.45, k + 1, 8, 0.65), P['yellow']),
                circle(0, 0, size * 0.2, '#FFF6C8')]
    if k == 5:
        for x, y, r in ((-30, -20, 6), (24, -30, 5), (10, 24, 4)):
            out.append(circle(x, y, r, '#C9CCD6', INK))
    return out


def rain_drop():
    d = hull(circle_pts(0, 4, 3.4, 32) + [(0, -9)])
    return [poly(d, '#8CCBFF'), poly(ellipse_pts(-1.2, 3.2, 1.0, 1.6, 12), P['white'], op=0.8),
            outline(d, colour=RAIN_LINE)]


def snow_flake():
    out = []
    for width, col in ((3 + 2 * W, RAIN_LINE), (3, P['white'])):
        for i in range(6):
            a = math.pi * i / 3
            tip = (9 * math.cos(a), 9 * math.sin(a))
            out.append(outline([(0, 0), tip], sw=width, closed=False, colour=col))
            m = (5.5 * math.cos(a), 5.5 * math.sin(a))
            for s in (-1, 1):
                b = a + s * 0.8
                out.append(outline([m, (m[0] + 3 * math.cos(b), m[1] + 3 * math.sin(b))], sw=width * 0.8,
                                   closed=False, colour=col))
    return out


RINGS = {'red': 'red', 'green': 'green', 'blue': 'blue', 'gold': 'yellow'}
RX, RY, TUBE = 14, 40, 4.5


def ring_half(colour, front):
    sgn = 1 if front else -1
    a0, a1 = (-math.pi / 2, math.pi / 2) if front else (math.pi / 2, 3 * math.pi / 2)
    outer = [((RX + TUBE) * math.cos(a0 + (a1 - a0) * i / 40), (RY + TUBE) * math.sin(a0 + (a1 - a0) * i / 40))
             for i in range(41)]
    inner = [((RX - TUBE) * math.cos(a0 + (a1 - a0) * i / 40), (RY - TUBE) * math.sin(a0 + (a1 - a0) * i / 40))
             for i in range(41)]
    body = outer + inner[::-1]
    base = P[colour] if front else S[colour]
    out = [poly(body, base)]
    if front:
        hl = [((RX + 1.5) * math.cos(t), (RY + 1.5) * math.sin(t)) for t in
              [-1.2 + 0.9 * i / 12 for i in range(13)]]
        out += [shade(clip_half(body, 0, 1, -12)), outline(hl, sw=1.6, closed=False, colour=P['white'])]
    out += [outline(outer, closed=False), outline(inner, closed=False)]
    return out


def build():
    write('fx/trajectory_dot.svg', (-80, -80, 160, 160), trajectory_dot())
    for name, rot, vb in (('tl', 0, (0, 0, 62, 62)), ('tr', 90, (-62, 0, 62, 62)),
                          ('br', 180, (-62, -62, 62, 62)), ('bl', 270, (0, -62, 62, 62))):
        write('fx/corner_%s.svg' % name, vb, corner(rot))
    for k in range(6):
        write('fx/fire_%d.svg' % k, (-16, -52, 32, 54), fire(k))
        write('fx/explosion_%d.svg' % k, (-70, -70, 140, 140), explosion(k))
    write('fx/rain_drop.svg', (-5, -11, 10, 20), rain_drop())
    write('fx/snow_flake.svg', (-13, -13, 26, 26), snow_flake())
    write('fx/fog_band.svg', (0, 0, 2000, 300), poly([(-20, 0), (2020, 0), (2020, 300), (-20, 300)], 'url(#fog)'),
          lin_grad('fog', 0, 0, 0, 300, [(0, '#FFFFFF', 0), (0.5, '#FFFFFF', 0.8), (1, '#FFFFFF', 0)]))
    write('fx/fog_puff.svg', (-200, -100, 400, 200),
          '<g transform="scale(1 0.5)">%s</g>' % circle(0, 0, 200, 'url(#puff)'),
          rad_grad('puff', 0, 0, 200, [(0, '#FFFFFF', 0.75), (0.6, '#FFFFFF', 0.35), (1, '#FFFFFF', 0)]))
    for name, col in RINGS.items():
        back, front = ring_half(col, False), ring_half(col, True)
        vb = (-20, -46, 40, 92)
        write('fx/ring_%s_back.svg' % name, vb, back)
        write('fx/ring_%s_front.svg' % name, vb, front)
        write('fx/ring_%s.svg' % name, vb, back + front)


if __name__ == '__main__':
    build()
