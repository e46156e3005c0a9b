# Sky objects and the parallax planes.
from lib import *

TILE = 2000   # every plane repeats every 2000 units (20 m)
SEAM = 40     # the silhouettes run flat this close to a tile edge


def seam_flat(y):
    """y over one tile, eased to its edge value within SEAM..3*SEAM of either edge, so
    neighbouring tiles meet on a flat stretch even when they overlap a little."""
    y0 = y(0)

    def h(x):
        d = min(x % TILE, TILE - x % TILE)
        if d >= SEAM * 3:
            return y(x)
        t = max(0.0, (d - SEAM) / (SEAM * 2))
        t = t * t * (3 - 2 * t)
        return y0 + (y(x) - y0) * t
    return h


def periodic(terms, base):
    """Height above the plane's base line, periodic over TILE, flat at the seams."""
    return seam_flat(lambda x: base + sum(a * math.sin(2 * math.pi * k * x / TILE + ph)
                                          for a, k, ph in terms))


def xs(step=10):
    # runs past both tile edges so the edge pixels are fully covered
    return [i * step for i in range(-2, TILE // step + 3)]


def terrain(h, fill, shade_col, line_op, d=16, extra=None):
    """A hill band: fill, a rim shade on slopes facing away from the light, outline."""
    top = [(x, -h(x)) for x in xs()]
    body = top + [(TILE + 20, 10), (-20, 10)]
    out = [poly(body, fill)]
    # shade where the surface, moved towards the light, uncovers the band below it
    rim = [(x, -max(min(h(x), h(x - d) - d), 0)) for x in xs()]
    out.append(poly(top + rim[::-1], shade_col))
    if extra:
        out += extra
    out.append(poly(top, None, INK, W, sop=line_op, closed=False))
    return out


def far_hills():
    h = periodic([(90, 2, 0.5), (45, 5, 1.3), (8, 9, 0.2)], 380)
    return terrain(h, '#A9D9C8', '#91C5B4', 0.35, 24)


def near_hills():
    h = periodic([(70, 3, 2.0), (30, 7, 0.3), (5, 13, 1.1)], 250)
    ticks = []
    for i, x in enumerate(range(140, 1900, 170)):
        y = -h(x) + 60 + (i * 37) % 90
        ticks.append(outline([(x - 8, y + 4), (x, y), (x + 8, y + 4)], closed=False,
                             colour='#4F9A48', sw=W))
    return terrain(h, '#7CCB6B', '#66B458', 0.6, 18, ticks)


def crown(circles, base, shade_col, d=7):
    prims = [(lambda c: (lambda delta: circle_pts(c[0], c[1], c[2] + delta, 48)))(c) for c in circles]
    return union_layers(prims, base, shade_col, d)


TREE_GREEN, TREE_SHADE = '#3FA55A', '#2F8448'


def round_tree(x, h, r):
    trunk = [(x - 7, 0), (x + 7, 0), (x + 5, -h + r * 0.4), (x - 5, -h + r * 0.4)]
    cy = -h
    circles = [(x, cy, r), (x - r * 0.7, cy + r * 0.35, r * 0.65), (x + r * 0.72, cy + r * 0.3, r * 0.7),
               (x + r * 0.1, cy - r * 0.45, r * 0.7)]
    return ([poly(trunk, P['wood'], INK), shade(clip_half(trunk, 1, 0, -(x + 1)))] +
            crown(circles, TREE_GREEN, TREE_SHADE))


def pine_tree(x, h, w):
    trunk = [(x - 6, 0), (x + 6, 0), (x + 6, -30), (x - 6, -30)]
    out = [poly(trunk, P['wood'], INK)]
    for i in range(3):
        yb = -25 - i * h * 0.26
        ww = w * (1 - i * 0.22)
        tri = [(x - ww / 2, yb), (x + ww / 2, yb), (x, yb - h * 0.45)]
        out += [poly(tri, '#2E9350', INK), shade(clip_half(tri, 1, 0.25, -(x + 0.25 * (yb - h * 0.2))))]
    return out


def trees():
    hedge = seam_flat(lambda x: 90 + 18 * abs(math.sin(math.pi * 40 * x / TILE)))
    top = [(x, -hedge(x)) for x in xs(5)]
    out = []
    for x, h, r in ((150, 300, 75), (430, 250, 62), (1010, 320, 82), (1290, 240, 58), (1800, 290, 72)):
        out += round_tree(x, h, r)
    for x, h, w in ((700, 300, 120), (1550, 340, 130)):
        out += pine_tree(x, h, w)
    out += [poly(top + [(TILE + 20, 10), (-20, 10)], '#4DB360'),
            poly([(x, y + 14) for x, y in top] + [(TILE + 20, 10), (-20, 10)], '#3C9550'),
            poly(top, None, INK, W, closed=False)]
    return out


GRASS, GRASS_SHADE, DIRT, DIRT_SHADE = '#5DC04F', '#47A03F', '#A8713F', '#875630'


def pebbles(x0, x1, y0, y1, n, seed):
    out = []
    for i in range(n):
        u = (math.sin(i * 12.9898 + seed) * 43758.5453) % 1
        v = (math.sin(i * 78.233 + seed) * 12543.123) % 1
        w = (math.sin(i * 37.719 + seed) * 9631.77) % 1
        x = x0 + (x1 - x0) * u
        y = y0 + (y1 - y0) * v
        r = 4 + 6 * w
        out.append(poly(ellipse_pts(x, y, r * 1.4, r, 20), DIRT_SHADE))
        out.append(poly(ellipse_pts(x - r * 0.3, y - r * 0.3, r * 0.7, r * 0.4, 12), '#C08a55'))
    return out


def field():
    # grass surface at y = 0; tufts stand above it
    edge = seam_flat(lambda x: 60 + 6 * math.sin(2 * math.pi * 50 * x / TILE))  # grass meets dirt
    lip = [(x, edge(x)) for x in xs(5)]
    out = [poly([(-20, 0), (TILE + 20, 0), (TILE + 20, 220), (-20, 220)], DIRT)]
    out += pebbles(60, 1940, 95, 185, 26, 1.7)
    out.append(poly([(-20, 0), (TILE + 20, 0)] + lip[::-1], GRASS))
    out.append(poly([(x, y - 12) for x, y in lip] + lip[::-1], GRASS_SHADE))
    out.append(poly([(-20, 8), (TILE + 20, 8), (TILE + 20, 22), (-20, 22)], '#73CF63'))
    out.append(poly([(x, y + 8) for x, y in lip] + lip[::-1], DIRT_SHADE))
    out.append(poly(lip, None, INK, W, closed=False))
    surface = [(-20, 0)]
    for i in range(40):
        c = 25 + 50 * i
        hgt = 10 + (i * 7) % 6
        surface += [(c - 11, 0), (c - 6, -hgt * 0.6), (c - 3, -1), (c, -hgt), (c + 3, -1),
                    (c + 6, -hgt * 0.7), (c + 11, 0)]
    surface.append((TILE + 20, 0))
    out.insert(-1, poly(surface + [(TILE + 20, 4), (-20, 4)], GRASS))
    out.append(poly(surface, None, INK, W, closed=False))
    return out


def ground():
    out = [poly([(-20, -20), (TILE + 20, -20), (TILE + 20, 320), (-20, 320)], DIRT)]
    for y, a, ph in ((90, 8, 0.3), (200, 10, 1.9)):
        wave = seam_flat(lambda x: a * math.sin(2 * math.pi * 3 * x / TILE + ph))
        line = [(x, y + wave(x)) for x in xs(20)]
        out.append(poly(line + [(x, y + 14) for x, y in line][::-1], DIRT_SHADE))
    out += pebbles(60, 1940, 20, 280, 40, 5.3)
    return out


# ---------- sky ----------


def sun():
    out = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        tri = [(66 * math.cos(a - 0.16), 66 * math.sin(a - 0.16)), (94 * math.cos(a), 94 * math.sin(a)),
               (66 * math.cos(a + 0.16), 66 * math.sin(a + 0.16))]
        out.append(poly(tri, P['orange'], INK))
    out += [circle(0, 0, 60, P['yellow']),
            shade(crescent((0, 0), 60, (-14, -16), 62), 0.16),
            poly(rotate(ellipse_pts(-26, -28, 14, 8, 24), -40, -26, -28), P['white'], op=0.6),
            circle(0, 0, 60, None, INK, W)]
    return out


MOON, MOON_SHADE = '#FFF3C4', '#E6D49A'


def moon():
    out = [circle(0, 0, 45, MOON)]
    for x, y, r in ((-14, -12, 9), (16, 6, 11), (-6, 20, 6), (12, -22, 5)):
        out.append(poly(ellipse_pts(x, y, r, r * 0.85, 24), MOON_SHADE))
    out += [shade(crescent((0, 0), 45, (-10, -11), 47), 0.14), circle(0, 0, 45, None, INK, W)]
    return out


def moon_crescent():
    shape = crescent((0, 0), 45, (20, -12), 40, 64)
    return [poly(shape, MOON), poly(clip(circle_pts(-28, 10, 6, 20), shape), MOON_SHADE),
            outline(shape)]


def cloud(circles, flat):
    """flat: (x0, x1, y, r) the rounded flat bottom."""
    x0, x1, yb, rb = flat
    prims = [(lambda c: (lambda d: circle_pts(c[0], c[1], c[2] + d, 56)))(c) for c in circles]
    prims.append(lambda d: capsule(x0, yb - rb, rb + d, x1, yb - rb, rb + d, 40))
    return union_layers(prims, P['white'], S['white'], 9)


CLOUDS = [
    ([(-60, -60, 55), (10, -95, 70), (85, -60, 50)], (-110, 130, 0, 38), (-170, -170, 340, 178)),
    ([(-120, -50, 42), (-50, -85, 60), (30, -100, 68), (110, -62, 48)], (-160, 155, 0, 34),
     (-210, -174, 420, 182)),
    ([(-40, -55, 45), (30, -70, 52)], (-80, 80, 0, 30), (-120, -128, 240, 136)),
    ([(-90, -55, 48), (-15, -90, 62), (70, -75, 55), (140, -45, 38)], (-135, 175, 0, 32),
     (-190, -158, 380, 166)),
    ([(-20, -45, 38), (40, -60, 44), (100, -40, 30)], (-55, 125, 0, 26), (-95, -110, 255, 118)),
]


def bolt(points, w0, w1):
    n = len(points)
    left, right, core_l, core_r = [], [], [], []
    for i, (x, y) in enumerate(points):
        t = i / (n - 1)
        w = w0 + (w1 - w0) * t
        p0 = points[max(i - 1, 0)]
        p1 = points[min(i + 1, n - 1)]
        dx, dy = p1[0] - p0[0], p1[1] - p0[1]
        L = math.hypot(dx, dy)
        nx, ny = -dy / L, dx / L
        left.append((x + nx * w / 2, y + ny * w / 2))
        right.append((x - nx * w / 2, y - ny * w / 2))
        core_l.append((x + nx * w / 5, y + ny * w / 5))
        core_r.append((x - nx * w / 5, y - ny * w / 5))
    body = left + right[::-1]
    return [poly(body, '#FFF27A', INK), poly(core_l + core_r[::-1], P['white'])]


BOLTS = [
    ([(0, 0), (-28, 90), (14, 150), (-30, 260), (8, 320), (-20, 430)], None),
    ([(0, 0), (30, 80), (-6, 140), (36, 230), (0, 300), (26, 400)], [(-6, 140), (-44, 210), (-30, 260)]),
    ([(0, 0), (-18, 70), (20, 110), (-12, 200), (22, 250), (-4, 330)], [(20, 110), (54, 170)]),
]


def build():
    write('sky/sky_tile.svg', (0, 0, 100, 100), poly([(-5, -5), (105, -5), (105, 105), (-5, 105)], P['white']))
    write('sky/sky_gradient.svg', (0, 0, 100, 1000),
          poly([(-5, -5), (105, -5), (105, 1005), (-5, 1005)], 'url(#sky_fade)'),
          lin_grad('sky_fade', 0, 0, 0, 1000, [(0, '#C4CFDC', 1), (1, '#FFFFFF', 1)]))
    write('sky/sun.svg', (-100, -100, 200, 200), sun())
    write('sky/sun_glow.svg', (-160, -160, 320, 320), circle(0, 0, 160, 'url(#sun_glow)'),
          rad_grad('sun_glow', 0, 0, 160, [(0, '#FFF2A8', 0.7), (0.45, '#FFE680', 0.3), (1, '#FFE680', 0)]))
    write('sky/moon.svg', (-48, -48, 96, 96), moon())
    write('sky/moon_crescent.svg', (-48, -48, 96, 96), moon_crescent())
    write('sky/star_big.svg', (-12, -12, 24, 24), poly(rounded_star(0, 0.8, 10.5, 4.6), '#FFF6B0', INK))
    write('sky/star_small.svg', (-8, -8, 16, 16), poly(star_pts(0, 0, 7.5, 3.2, 4, -90), '#FFFFFF', INK))
    for i, (circles, flat, vb) in enumerate(CLOUDS):
        body = cloud(circles, flat)
        write('sky/cloud_%d.svg' % i, bounds(body, 1), body)
    for i, (main, branch) in enumerate(BOLTS):
        body = []
        if branch:
            body += bolt(branch, 16, 3)
        body += bolt(main, 40, 6)
        x, y, w, h = bounds(body)
        half = max(-x, x + w)
        write('sky/lightning_%d.svg' % i, (-half, y, 2 * half, h), body)
    write('parallax/far_hills.svg', (0, -600, TILE, 600), far_hills())
    write('parallax/near_hills.svg', (0, -450, TILE, 450), near_hills())
    write('parallax/trees.svg', (0, -520, TILE, 520), trees())
    write('parallax/field.svg', (0, -24, TILE, 224), field())
    write('parallax/ground.svg', (0, 0, TILE, 300), ground())


if __name__ == '__main__':
    build()
