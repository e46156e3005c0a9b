# Balls, cans, the target (stick, board, coin), shadow and wind flags.
from lib import *

R = 11  # ball radius
DET = 1.0  # detail lines inside a shape


def ball_frame(inner):
    base = circle_pts(0, 0, R, 96)
    return (inner(base) +
            [shade(crescent((0, 0), R, (-3.2, -3.6), R + 0.6)),
             poly(rotate(ellipse_pts(-4.6, -5.0, 2.7, 1.5, 24), -40, -4.6, -5.0), P['white'], op=0.8),
             circle(0, 0, R, None, INK, W)])


def lens(c1, c2, base):
    return clip(clip(circle_pts(c1[0], c1[1], c1[2], 96), circle_pts(c2[0], c2[1], c2[2], 96)),
                base)


def inside_arc(cx, cy, r, base_r=R, n=40):
    """The part of a circle (cx, cy, r) that lies inside the ball, as a polyline."""
    pts = [(cx + r * math.cos(2 * math.pi * i / 360), cy + r * math.sin(2 * math.pi * i / 360))
           for i in range(360)]
    inside = [math.hypot(x, y) <= base_r - 0.3 for x, y in pts]
    # rotate so that the run starts at an outside->inside transition
    start = next(i for i in range(360) if inside[i] and not inside[i - 1])
    run = []
    for k in range(360):
        i = (start + k) % 360
        if not inside[i]:
            break
        run.append(pts[i])
    return run


def ball_classic(base):
    out = [poly(base, P['white'])]
    pent = lambda cx, cy, r, rot: star_pts(cx, cy, r, r, 5, rot)[::2]
    centre = pent(0, 0, 4.3, -90)
    out.append(poly(centre, P['charcoal']))
    for i in range(5):
        a = math.radians(-90 + 36 + 72 * i)
        cx, cy = 11.2 * math.cos(a), 11.2 * math.sin(a)
        out.append(poly(clip(pent(cx, cy, 4.3, math.degrees(a) + 180), base), P['charcoal']))
        v = centre[i]
        w = (v[0] * 1.9, v[1] * 1.9)
        out.append(outline([v, w], sw=DET, closed=False))
    return out


def ball_beach(base):
    cols = [P['red'], P['white'], P['blue'], P['yellow'], P['white'], P['green']]
    out = []
    for i, c in enumerate(cols):
        a0 = 2 * math.pi * i / 6 - math.pi / 2
        a1 = a0 + 2 * math.pi / 6
        side0 = [(R * t * math.cos(a0 + 0.45 * math.sin(math.pi * t)),
                  R * t * math.sin(a0 + 0.45 * math.sin(math.pi * t))) for t in [j / 12 for j in range(13)]]
        side1 = [(R * t * math.cos(a1 + 0.45 * math.sin(math.pi * t)),
                  R * t * math.sin(a1 + 0.45 * math.sin(math.pi * t))) for t in [j / 12 for j in range(13)]]
        out.append(poly(side0 + arc_pts(0, 0, R, a0, a1, 12) + side1[::-1], c))
        out.append(outline(side0, sw=DET * 0.8, closed=False))
    out.append(circle(0, 0, 2.4, P['white'], INK, DET))
    return out


def ball_tennis(base):
    return [poly(base, P['lime']),
            outline(inside_arc(-15.5, 0, 11), sw=1.8, closed=False, colour=P['white']),
            outline(inside_arc(15.5, 0, 11), sw=1.8, closed=False, colour=P['white'])]


def ball_basket(base):
    return [poly(base, P['orange']),
            outline([(0, -R), (0, R)], sw=DET, closed=False),
            outline([(-R, 0), (R, 0)], sw=DET, closed=False),
            outline(inside_arc(-17, 0, 12.5), sw=DET, closed=False),
            outline(inside_arc(17, 0, 12.5), sw=DET, closed=False)]


def bands(base, edges, cols, rot):
    out = []
    for (y0, y1), c in zip(edges, cols):
        rect = rotate([(-20, y0), (20, y0), (20, y1), (-20, y1)], rot)
        out.append(poly(clip(base, rect), c))
    return out


def ball_striped(base):
    return [poly(base, P['white'])] + bands(
        base, [(-12, -6.5), (-2.2, 2.2), (6.5, 12)], [P['navy'], P['red'], P['navy']], -28)


def ball_star(base):
    out = [poly(base, P['purple']),
           poly(rounded_star(0, 0.5, 7.2, 3.2), P['yellow'], INK, DET)]
    for x, y, r in ((-6.5, 5.5, 1.4), (6.8, -5.2, 1.2), (6.2, 6.0, 0.9), (-7.5, -2.0, 0.8)):
        out.append(poly(star_pts(x, y, r * 1.6, r * 0.6, 4, -90), P['white']))
    return out


def ball_volley(base):
    out = [poly(base, P['white'])]
    for i, c in enumerate([P['blue'], P['yellow'], P['blue']]):
        a0 = 2 * math.pi * i / 3 + math.pi / 6
        a1 = a0 + 2 * math.pi / 6
        bend = 0.9
        side0 = [(R * t * math.cos(a0 + bend * t), R * t * math.sin(a0 + bend * t))
                 for t in [j / 14 for j in range(15)]]
        side1 = [(R * t * math.cos(a1 + bend * t), R * t * math.sin(a1 + bend * t))
                 for t in [j / 14 for j in range(15)]]
        out.append(poly(side0 + arc_pts(0, 0, R, a0 + bend, a1 + bend, 12) + side1[::-1], c))
    for i in range(6):
        a0 = 2 * math.pi * i / 6 + math.pi / 6
        out.append(outline([(R * t * math.cos(a0 + 0.9 * t), R * t * math.sin(a0 + 0.9 * t))
                            for t in [j / 14 for j in range(15)]], sw=DET * 0.8, closed=False))
    return out


def ball_rainbow(base):
    cols = [P['red'], P['orange'], P['yellow'], P['green'], P['blue'], P['purple']]
    edges = [(-12 + 4 * i, -12 + 4 * (i + 1) + (2 if i == 5 else 0)) for i in range(6)]
    return bands(base, edges, cols, 90)


def ball_melon(base):
    out = [poly(base, P['lime'])]
    ys = [-R + 2 * R * i / 40 for i in range(41)]
    for k in (-0.72, -0.24, 0.24, 0.72):
        def side(sign):
            pts = []
            for j, y in enumerate(ys):
                q = math.sqrt(max(1 - (y / R) ** 2, 0))
                wob = 0.35 * (1 if j % 2 else -1) * q
                pts.append((k * R * q + sign * (1.5 * q + 0.2 + wob), y))
            return pts
        out.append(poly(clip(side(-1) + side(1)[::-1], base), P['dkgreen']))
    return out


BALLS = [('classic', ball_classic), ('beach', ball_beach), ('tennis', ball_tennis),
         ('basket', ball_basket), ('striped', ball_striped), ('star', ball_star),
         ('volley', ball_volley), ('rainbow', ball_rainbow), ('melon', ball_melon)]

# ---------- cans: 10 x 12 including the outline, pivot at the centre ----------

CAN_VB = (-5, -6, 10, 12)
CB = rrect(-4.25, -4.3, 8.5, 9.55, 1.0)            # body
LID = ellipse_pts(0, -4.3, 4.25, 0.95, 40)
CAN_HULL = hull(CB + LID)
CRUSH = hull([(-4.0, 5.25), (4.0, 5.25), (4.5, 2.2), (3.9, -2.4), (-3.6, -0.4), (-4.5, 2.6)])
CRUSH_LID = rotate(ellipse_pts(0.15, -0.9, 3.4, 1.2, 40), -15, 0.15, -0.9)


def can_common(deco, body_col, crushed):
    """deco(shape) -> layers of the can's print, drawn inside shape."""
    shape = CRUSH if crushed else CAN_HULL
    lid = CRUSH_LID if crushed else LID
    out = [poly(shape, body_col)]
    layers = deco(shape)
    if crushed:
        # squash the print into the crushed can
        layers = [scale_layer(l) for l in layers]
    out += layers
    if not crushed:
        out += [poly(band_y(CB, 3.8, 6), P['steel']),
                poly(lid, P['steel']), poly(ellipse_pts(0, -4.3, 3.1, 0.55, 30), S['steel']),
                shade(clip_half(shape, 1, 0, -1.6)),
                poly([(-2.9, -3.2), (-2.0, -3.2), (-2.0, 3.2), (-2.9, 3.2)], P['white'], op=0.55),
                outline(shape), outline(lid, sw=DET)]
    else:
        out += [poly(lid, P['steel']),
                shade(clip_half(shape, 1, -0.3, -1.2)),
                shade(clip(hull([(-2.2, 3.0), (0.4, 2.4), (1.2, 4.6), (-1.5, 4.8)]), shape)),
                outline([(-4.4, 2.3), (-1.5, 1.9), (1.2, 1.5), (4.4, 1.0)], sw=DET, closed=False),
                outline([(-1.2, 3.0), (0.6, 4.0)], sw=DET, closed=False),
                outline(shape)]
    return out


def band_y(pts, y0, y1):
    return clip_half(clip_half(pts, 0, 1, -y0), 0, -1, y1)


SQUASH = []


def scale_layer(layer):
    # layers are (points, colour) tuples before they become svg
    pts, col = layer
    return (clip(scale_pts(rotate(pts, -8, 0, 5), 1.05, 0.62, 0, 5), CRUSH), col)


def can_svg(look, crushed):
    body_col, deco = CANS[look]
    def render(shape):
        return deco(shape)
    layers = can_common(render, body_col, crushed)
    return [l if isinstance(l, str) else poly(l[0], l[1]) for l in layers]


def deco_soda(shape):
    wave = ([(x, -0.6 + 1.1 * math.sin(x * 0.9)) for x in [-5 + i * 0.5 for i in range(21)]] +
            [(x, 1.6 + 1.1 * math.sin(x * 0.9 + 0.6)) for x in [5 - i * 0.5 for i in range(21)]])
    return [(clip(wave, CAN_HULL), P['white'])]


def deco_tin(shape):
    return [(band_y(CAN_HULL, -3.2, 3.2), P['green']),
            (band_y(CAN_HULL, -1.0, 1.0), P['yellow']),
            (circle_pts(0.6, 0, 1.6, 24), P['red'])]


def deco_paint(shape):
    drips = [(band_y(CAN_HULL, -6, -3.0), P['pink'])]
    for x, y1 in ((-2.6, 0.2), (-0.2, -1.6), (2.2, 1.4)):
        drips.append((capsule(x, -3.2, 0.8, x, y1, 0.8, 12), P['pink']))
    drips.append((band_y(CAN_HULL, 1.8, 3.6), P['blue']))
    return drips


def deco_energy(shape):
    bolt = [(0.8, -3.8), (-1.8, 0.6), (0, 0.6), (-0.9, 3.9), (2.1, -0.6), (0.3, -0.6), (1.4, -3.8)]
    return [(band_y(CAN_HULL, -4.2, -3.2), P['lime']), (bolt, P['lime'])]


def deco_orange(shape):
    return [(circle_pts(0, 0.3, 2.6, 32), P['yellow']),
            (circle_pts(0, 0.3, 1.9, 32), P['orange']),
            (band_y(CAN_HULL, 3.0, 3.8), P['white'])]


CANS = {'soda': (P['red'], deco_soda), 'tin': (P['steel'], deco_tin),
        'paint': (P['white'], deco_paint), 'energy': (P['charcoal'], deco_energy),
        'orange': (P['orange'], deco_orange)}

# ---------- target ----------


def stick():
    body = [(-4, -200), (4, -200), (4, 0), (-4, 0)]
    return [poly(body, P['wood']),
            poly([(-2.9, -200), (-1.9, -200), (-1.9, 0), (-2.9, 0)], P['white'], op=0.3),
            shade(clip_half(body, 1, 0, -1.4)),
            outline([(0.2, -170), (0.2, -120)], sw=0.8, closed=False, colour=S['wood']),
            outline([(-0.8, -80), (-0.8, -30)], sw=0.8, closed=False, colour=S['wood']),
            outline([(-4, -200), (-4, 0)], closed=False),
            outline([(4, -200), (4, 0)], closed=False)]


def board():
    plank = rrect(-25, -3, 50, 6, 1.4)
    out = [poly(plank, P['wood']),
           poly(band_y(plank, -3, -1.8), P['white'], op=0.3),
           shade(band_y(plank, 0.9, 4))]
    for y, a, ph in ((-0.6, 0.4, 0), (1.3, 0.35, 2)):
        out.append(outline([(x, y + a * math.sin(x * 0.35 + ph)) for x in range(-20, 18, 2)],
                           sw=0.8, closed=False, colour=S['wood']))
    out += [circle(-21.5, 0, 0.9, INK), circle(21.5, 0, 0.9, INK), outline(plank)]
    return out


COIN_FRAMES = 8
COIN_R, COIN_T = 7, 2.4


def coin(i):
    th = math.pi * i / COIN_FRAMES
    c, s = math.cos(th), math.sin(th)
    rx = COIN_R * abs(c)
    fx = COIN_T * s / 2 * (1 if c >= 0 else -1)  # the rim shows behind the visible face
    face = ellipse_pts(fx, 0, max(rx, 0.01), COIN_R, 64)
    side = hull(face + ellipse_pts(-fx, 0, max(rx, 0.01), COIN_R, 64))
    out = [poly(side, S['yellow'])]
    if rx > 0.3:
        star = translate(scale_pts(rounded_star(0, 0.3, 3.4, 1.5), c, 1), fx, 0)
        glint = translate(ellipse_pts(-rx * 0.45, -3.6, max(rx * 0.22, 0.2), 1.3, 20), fx, 0)
        out += [poly(face, P['yellow']),
                poly(ellipse_pts(fx, 0, rx * 0.72, COIN_R * 0.72, 48), None, S['yellow'], DET),
                poly(star, S['yellow']),
                shade(clip_half(face, 1, 0.6, -(fx + rx * 0.35))),
                poly(glint, P['white'], op=0.8)]
    else:
        out.append(shade(clip_half(side, 1, 0, 0)))
    out.append(outline(side))
    return out


# ---------- wind flags ----------

FLAG_FRAMES = 6


def flag(colour, k, mirror):
    ph = 2 * math.pi * k / FLAG_FRAMES
    x0, x1, top, bot = 2.0, 46.0, -99.0, -71.0
    xs = [x0 + (x1 - x0) * i / 40 for i in range(41)]

    def wave(x, lag):
        a = 2.8 * (x - x0) / (x1 - x0)
        return a * math.sin(2 * math.pi * (x - x0) / 30 - ph - lag)

    def edge(t, x):
        return top + (bot - top) * t + wave(x, 0.5 * t)
    upper = [(x, edge(0, x)) for x in xs]
    lower = [(x, edge(1, x)) for x in xs]
    cloth = upper + lower[::-1]
    out = [poly(cloth, colour)]
    stripe = [(x, edge(0.4, x)) for x in xs] + [(x, edge(0.58, x)) for x in xs][::-1]
    out.append(poly(stripe, P['white']))
    # one-step shade on the folds that face away from the light
    run = []
    for x in xs + [None]:
        facing = x is not None and math.cos(2 * math.pi * (x - x0) / 30 - ph) > 0.25
        if facing:
            run.append(x)
        elif run:
            if len(run) > 1:
                out.append(shade([(x, edge(0, x)) for x in run] + [(x, edge(1, x)) for x in run][::-1]))
            run = []
    out.append(outline(cloth))
    pole = [(-1.8, -101), (1.8, -101), (1.8, 0), (-1.8, 0)]
    out = [poly(pole, P['white']), shade(clip_half(pole, 1, 0, -0.3)), outline(pole)] + out
    out += [circle(0, -103, 3, P['yellow'], INK)]
    if mirror:
        return ['<g transform="scale(-1 1)">'] + out + ['</g>']
    return out


def build():
    for i, (name, fn) in enumerate(BALLS):
        write('balls/ball_%d_%s.svg' % (i, name), (-12, -12, 24, 24), ball_frame(fn))
    for i, look in enumerate(CANS):
        write('cans/can_%d_%s.svg' % (i, look), CAN_VB, can_svg(look, False))
        write('cans/can_%d_%s_crushed.svg' % (i, look), CAN_VB, can_svg(look, True))
    write('target/stick.svg', (-6, -200, 12, 200), stick())
    spot = ellipse_pts(0, 0, 16, 3.2, 48)
    write('target/ball_spot.svg', (-18, -5, 36, 10),
          [poly(spot, P['white']), shade(clip_half(spot, 0, 1, -0.8), 0.18), outline(spot)])
    write('target/board.svg', (-27, -5, 54, 10), board())
    for i in range(COIN_FRAMES):
        write('target/coin_%d.svg' % i, (-8, -8, 16, 16), coin(i))
    write('target/shadow.svg', (-50, -10, 100, 20),
          '<g transform="scale(1 0.2)">%s</g>' % circle(0, 0, 50, 'url(#shadow_fill)'),
          rad_grad('shadow_fill', 0, 0, 50, [(0, INK, 0.55), (0.5, INK, 0.38), (1, INK, 0)]))
    for k in range(FLAG_FRAMES):
        write('flags/flag_blue_%d.svg' % k, (-4, -107, 54, 109), flag(P['blue'], k, False))
        write('flags/flag_red_%d.svg' % k, (-50, -107, 54, 109), flag(P['red'], k, True))


if __name__ == '__main__':
    build()
