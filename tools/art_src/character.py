# The kicking character, in rig parts; pivots at each part's SVG origin.
from lib import *

BACK_DIM = 0.16  # far-side limbs sit in shade

# Outfit colours by role: the kicker, and his buddy who cheers him on.
KICKER = {'shirt': P['red'], 'trim': P['white'], 'shorts': P['navy'], 'hem': P['white'],
          'sock': P['white'], 'sock_band': P['red'], 'shoe': P['charcoal'],
          'shoe_stripe': P['red'], 'wristband': P['white'], 'hair': P['hair']}
BUDDY = {'shirt': P['green'], 'trim': P['yellow'], 'shorts': P['white'], 'hem': P['green'],
         'sock': P['yellow'], 'sock_band': P['green'], 'shoe': P['blue'],
         'shoe_stripe': P['white'], 'wristband': P['yellow'], 'hair': P['orange'], 'curls': True}
C = KICKER  # the outfit being drawn


def grow(circles, d):
    return [(x, y, r + d) for x, y, r in circles]


class Part:
    """Stacked convex pieces (each a hull of circles) under one shared outline."""

    def __init__(self):
        self.pieces = []   # circle lists
        self.layers = []   # svg strings drawn over the fills

    def piece(self, circles):
        self.pieces.append(circles)
        return blob(grow(circles, -W / 2))

    def svg(self, back=False):
        ink = [poly(blob(grow(c, W / 2)), INK) for c in self.pieces]
        dim = []
        if back:
            dim = [poly(blob(grow(c, -W / 2)), SHADE, op=BACK_DIM) for c in self.pieces]
        return ink + self.layers + dim


def side_shade(pts, x0, slope=0.0):
    """Overlay on the part of pts right of x = x0 + slope * y."""
    return shade(clip_half(pts, 1, -slope, -x0))


def band(pts, y0, y1):
    return clip_half(clip_half(pts, 0, 1, -y0), 0, -1, y1)


def thigh():
    p = Part()
    c = [(0, 0, 9.5), (0, THIGH, 7.5)]
    body = p.piece(c)
    p.layers += [poly(band(body, -20, 19), C['shorts']),
                 poly(band(body, 19, 60), P['skin']),
                 poly(band(body, 16.5, 19.5), C['hem']),
                 side_shade(body, 3.4)]
    return p


def shin():
    p = Part()
    body = p.piece([(0, 0, 7), (0, SHIN, 5.2)])
    p.layers += [poly(band(body, -20, 13), P['skin']),
                 poly(band(body, 13, 60), C['sock']),
                 poly(band(body, 15, 17.5), C['sock_band']),
                 poly(band(body, 19.5, 21), C['sock_band']),
                 side_shade(body, 2.0)]
    return p


def foot():
    p = Part()
    body = p.piece([(-2.5, 2.5, 5.5), (6, 1.5, 4.5), (14.5, 4.5, 3.5)])
    stripe = [(-1, 5), (3, -1.5), (7, -1.5), (3.5, 5)]
    p.layers += [poly(body, C['shoe']),
                 poly(clip(stripe, hull(body)), C['shoe_stripe']),
                 poly(band(body, 5.3, 20), P['white']),
                 outline([(8, -1.2), (10.5, 0.2)], sw=1.6, closed=False, colour=P['white']),
                 outline([(10.5, 0.6), (13, 2.0)], sw=1.6, closed=False, colour=P['white']),
                 shade(clip_half(body, 0.7, 1, -6.5))]
    return p


def torso():
    p = Part()
    body = p.piece([(0, 2, 15), (1, -31, 16.5), (3, -39, 11)])
    p.layers += [poly(band(body, -80, -6), C['shirt']),
                 poly(band(body, -6, 40), C['shorts']),
                 poly(band(body, -8, -5), C['trim']),
                 poly(band(body, -28, -23.5), C['trim']),
                 side_shade(body, 6.5, 0.05)]
    # collar
    p.layers.append(poly([(-1, -49), (4, -43), (9, -48.5), (7, -50.5), (4, -47), (1, -50.5)],
                         C['trim']))
    return p


def upper_arm():
    p = Part()
    body = p.piece([(0, 0, 6.5), (0, UPPER_ARM, 5.2)])
    p.layers += [poly(band(body, -20, 12), C['shirt']),
                 poly(band(body, 12, 60), P['skin']),
                 poly(band(body, 9.5, 12.5), C['trim']),
                 side_shade(body, 1.8)]
    return p


def forearm():
    p = Part()
    arm = p.piece([(0, 0, 5), (0, FOREARM, 4.3)])
    fist_c = [(0.6, 23.5, 5.5), (1.8, 25.5, 5.0)]
    fist = p.piece(fist_c)
    p.layers += [poly(arm, P['skin']),
                 poly(band(arm, 13.5, 17.5), C['wristband']),
                 side_shade(arm, 1.5),
                 poly(fist, P['skin']),
                 side_shade(fist, 2.8),
                 outline([(3.8, 21), (5.8, 23.5)], sw=1.4, closed=False)]
    return p


HEAD_C = (6, -24, 21)


def left_of(pts, p0, p1):
    """Keep the side of line p0->p1 where the cross product is negative."""
    (x0, y0), (x1, y1) = p0, p1
    a, b = (y1 - y0), -(x1 - x0)
    return clip_half(pts, -a, -b, a * x0 + b * y0)


def head():
    p = Part()
    neck = p.piece([(0, 0, 5), (1.5, -7, 5)])
    skull = p.piece([HEAD_C])
    nose = p.piece([(26, -19, 3.8)])
    hx, hy, hr = HEAD_C
    hair_top = clip_half(skull, 0, -1, -30)
    hair_back = left_of(skull, (5, -32), (-7, -6))
    p.layers += [poly(neck, P['skin']), side_shade(neck, 2.5),
                 poly(skull, P['skin']), poly(nose, P['skin']),
                 poly(hair_top, C['hair']), poly(hair_back, C['hair'])]
    for cx, r in ((12.5, 3.2), (18, 2.7)):
        p.layers.append(circle(cx, -30, r, C['hair']))
    if C.get('curls'):
        # Curls round the crown, for a head without a cap.
        for i in range(7):
            t = math.radians(160 + i * 30)
            p.layers.append(circle(hx + (hr - 2) * math.cos(t), hy + (hr - 2) * math.sin(t), 5.2,
                                   C['hair'], INK, W))
        p.layers.append(poly(clip_half(skull, 0, -1, -31), C['hair']))
    p.layers += [ellipse(1.5, -21.5, 2.8, 3.8, P['skin'], INK, W),
                 ellipse(19.5, -25.5, 2.4, 3.4, INK),
                 circle(20.3, -26.8, 0.9, P['white']),
                 outline([(16, -32.2), (22, -31.8)], closed=False),
                 ellipse(15.5, -16.5, 3.2, 2.0, P['pink'], op=0.55),
                 poly(arc_pts(19.5, -20.5, 6, math.radians(45), math.radians(120), 10), None, INK, W,
                      closed=False),
                 shade(crescent((hx, hy), hr - W / 2, (hx - 4.5, hy - 5), hr - 1)),
                 ellipse(-3, -36, 4.6, 2.5, P['white'], op=0.25)]
    return p


def blink():
    """The eye closed: a lid over the open eye, drawn just after the head."""
    return [ellipse(19.5, -25.5, 3.3, 4.3, P['skin']),
            poly(arc_pts(19.5, -27.2, 3.2, math.radians(25), math.radians(155), 10), None, INK, W,
                 closed=False)]


def cap():
    hx, hy, hr = HEAD_C
    dome = clip_half(circle_pts(hx, hy, hr + 1.6, 72), 0, -1, -29)
    brim = blob([(17, -31, 3), (37, -29, 2.4)])
    return [poly(brim, S['red'], INK),
            poly(dome, P['red']),
            poly(clip_half(dome, 1, 0, -14), P['white']),
            shade(clip_half(dome, 1, 0.4, -2)),
            outline([(14, -29), (14, -24 - math.sqrt((21 + 1.6) ** 2 - 64))], closed=False),
            outline(dome),
            circle(hx - 1, hy - hr - 1.4, 2.2, S['red'], INK)]


# Bone lengths and joint offsets, art units.
THIGH, SHIN, ANKLE_H = 32, 31, 8
UPPER_ARM, FOREARM = 25, 19
HIP_H = THIGH + SHIN + ANKLE_H
NECK = (4, -50)
SHOULDER = (2, -42)


# Part name -> (builder, viewBox). Limbs hang from their pivot along +y.
PARTS = {
    'head': (head, (-18, -50, 60, 57)),
    'cap': (None, (-18, -50, 60, 57)),
    'blink': (None, (-18, -50, 60, 57)),
    'torso': (torso, (-19, -52, 40, 71)),
    'upper_arm': (upper_arm, (-8, -8, 16, 40)),
    'forearm': (forearm, (-7, -7, 16, 39)),
    'thigh': (thigh, (-11, -11, 22, 52)),
    'shin': (shin, (-9, -9, 18, 47)),
    'foot': (foot, (-10, -7, 30, 17)),
}
SIDED = ('upper_arm', 'forearm', 'thigh', 'shin', 'foot')

# Rest pose of the rig: (part, parent, pivot in parent's part coordinates).
BONES = [
    ('torso', None, (0, -HIP_H)),
    ('head', 'torso', NECK),
    ('upper_arm', 'torso', SHOULDER),
    ('forearm', 'upper_arm', (0, UPPER_ARM)),
    ('thigh', 'torso', (0, 0)),
    ('shin', 'thigh', (0, THIGH)),
    ('foot', 'shin', (0, SHIN)),
]


def part_body(name, back=False):
    if name == 'cap':
        return cap()
    if name == 'blink':
        return blink()
    return PARTS[name][0]().svg(back)


def g(tx, ty, rot, inner):
    t = 'translate(%s %s)' % (f(tx), f(ty))
    if rot:
        t += ' rotate(%s)' % f(rot)
    return '<g transform="%s">\n%s\n</g>' % (t, '\n'.join(x for x in inner if x))


def write_parts(folder, outfit, shared=()):
    """Every part in `outfit` colours, except the `shared` ones another folder has."""
    global C
    C = outfit
    for name, (_, vb) in PARTS.items():
        if name in shared:
            continue
        if name in SIDED:
            for side in ('front', 'back'):
                write('%s/%s_%s.svg' % (folder, name, side), vb, part_body(name, side == 'back'))
        else:
            write('%s/%s.svg' % (folder, name), vb, part_body(name))


def build():
    write_parts('character', KICKER)
    write('character/preview_standing.svg', (-45, -172, 95, 176), pose(STANDING))
    write('character/preview_kick.svg', (-60, -172, 125, 176), pose(KICK))
    # The buddy goes bare-headed and shares the eyelid.
    write_parts('buddy', BUDDY, shared=('cap', 'blink'))
    write('buddy/preview_standing.svg', (-45, -172, 95, 176), pose(STANDING, cap=False))
    global C
    C = KICKER


# Joint angles in degrees, clockwise on screen; 0 = the rest pose (limbs hanging).
STANDING = {'torso': 0, 'head': 0, 'arm_back': (14, -10), 'arm_front': (-8, -14),
            'leg_back': (0, 0, 0), 'leg_front': (0, 0, 0), 'lean': (0, 0)}
KICK = {'torso': 8, 'head': -6, 'arm_back': (-70, -40), 'arm_front': (50, -30),
        'leg_back': (12, 6, -18), 'leg_front': (-62, -18, -20), 'lean': (-4, 0)}


def pose(a, cap=True):
    """The parts nested as the rig nests them, drawn back to front."""
    def arm(side, x):
        b = side == 'back'
        up, fore = a['arm_' + side]
        return g(x + SHOULDER[0], SHOULDER[1], up, part_body('upper_arm', b) +
                 [g(0, UPPER_ARM, fore, part_body('forearm', b))])

    def leg(side, x):
        b = side == 'back'
        t, sh, ft = a['leg_' + side]
        return g(x, -HIP_H, t, part_body('thigh', b) +
                 [g(0, THIGH, sh, part_body('shin', b) + [g(0, SHIN, ft, part_body('foot', b))])])
    lx = a['lean'][0]

    def trunk(inner):
        return g(lx, -HIP_H, a['torso'], inner)
    head = g(NECK[0], NECK[1], a['head'], part_body('head') + (part_body('cap') if cap else []))
    return [trunk([arm('back', -3)]), leg('back', lx - 4), trunk(part_body('torso')),
            leg('front', lx + 3), trunk([head, arm('front', 0)])]


if __name__ == '__main__':
    build()
