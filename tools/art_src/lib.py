# Geometry and SVG writing shared by the art generator.
import math, os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')

INK = '#2B2136'
W = 1.5          # world art outline, art units (100 = 1 m)
UW = 6.0         # UI art outline, canvas pixels
SHADE = '#3A1F5C'  # shade overlay colour
SHADE_A = 0.22     # shade overlay opacity

P = {
    'white': '#FFFFFF', 'red': '#E63B35', 'orange': '#F7931E', 'yellow': '#FFD23F',
    'lime': '#C6E64A', 'green': '#4CB944', 'dkgreen': '#2E8B57', 'blue': '#3B8EEA',
    'navy': '#2E4A9E', 'purple': '#8B5CF6', 'pink': '#FF6FA8', 'skin': '#F5C08A',
    'hair': '#5A3825', 'wood': '#C07F45', 'steel': '#B9C4CF', 'charcoal': '#3A3F4C',
    'cream': '#FFF4D6', 'sky': '#9ED8FF',
}
# Solid one-step shades for single-colour shapes (clouds, scenery, UI depth).
S = {
    'white': '#D5DEE8', 'red': '#B32530', 'orange': '#CC6A10', 'yellow': '#E3A81C',
    'lime': '#97BA2E', 'green': '#34883A', 'dkgreen': '#1E6B45', 'blue': '#2563B8',
    'navy': '#20356F', 'purple': '#6339C9', 'pink': '#D94C85', 'skin': '#D99763',
    'hair': '#3E2417', 'wood': '#8F5A2C', 'steel': '#8A96A3', 'charcoal': '#262A33',
    'cream': '#EAD9AE', 'sky': '#6FB7E8',
}


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def d_of(pts, closed=True):
    s = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts)
    return s + (' Z' if closed else '')


def attrs(fill=None, stroke=None, sw=None, op=None, sop=None, extra=''):
    a = ' fill="%s"' % (fill or 'none')
    if op is not None:
        a += ' fill-opacity="%s"' % f(op)
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, f(sw if sw is not None else W))
        if sop is not None:
            a += ' stroke-opacity="%s"' % f(sop)
    return a + extra


def poly(pts, fill=None, stroke=None, sw=None, op=None, sop=None, closed=True):
    if len(pts) < 2:
        return ''
    return '<path d="%s"%s/>' % (d_of(pts, closed), attrs(fill, stroke, sw, op, sop))


def outline(pts, sw=None, closed=True, colour=INK, sop=None):
    return poly(pts, None, colour, sw, None, sop, closed)


def shade(pts, op=SHADE_A):
    return poly(pts, SHADE, op=op)


def circle(cx, cy, r, fill=None, stroke=None, sw=None, op=None):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(fill, stroke, sw, op))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), attrs(fill, stroke, sw, op))


def lin_grad(gid, x1, y1, x2, y2, stops):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                for o, c, a in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">'
            '%s</linearGradient>') % (gid, f(x1), f(y1), f(x2), f(y2), s)


def rad_grad(gid, cx, cy, r, stops):
    s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                for o, c, a in stops)
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
            '%s</radialGradient>') % (gid, f(cx), f(cy), f(r), s)


WRITTEN = []


def write(rel, vb, body, defs=''):
    """vb = (minx, miny, w, h); the file's pivot is its SVG origin."""
    x, y, w, h = vb
    text = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s %s %s %s" width="%s" height="%s">\n'
            % (f(x), f(y), f(w), f(h), f(w), f(h)))
    if defs:
        text += '<defs>%s</defs>\n' % defs
    if isinstance(body, (list, tuple)):
        body = '\n'.join(b for b in body if b)
    text += body + '\n</svg>\n'
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as fh:
        fh.write(text)
    WRITTEN.append((rel, vb))
    return text


# ---------- geometry ----------

def circle_pts(cx, cy, r, n=64, a0=0.0):
    return [(cx + r * math.cos(a0 + 2 * math.pi * i / n), cy + r * math.sin(a0 + 2 * math.pi * i / n))
            for i in range(n)]


def ellipse_pts(cx, cy, rx, ry, n=64, rot=0.0):
    c, s = math.cos(rot), math.sin(rot)
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def arc_pts(cx, cy, r, a0, a1, n=24):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def hull(points):
    pts = sorted(set((round(x, 4), round(y, 4)) for x, y in points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def blob(circles, n=48):
    """Convex hull of circles [(cx, cy, r)]."""
    pts = []
    for cx, cy, r in circles:
        pts += circle_pts(cx, cy, r, n)
    return hull(pts)


def capsule(x0, y0, r0, x1, y1, r1, n=48):
    return blob([(x0, y0, r0), (x1, y1, r1)], n)


def rrect(x, y, w, h, r, n=8):
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -math.pi / 2), (x + w - r, y + h - r, 0),
                       (x + r, y + h - r, math.pi / 2), (x + r, y + r, math.pi)):
        pts += arc_pts(cx, cy, r, a0, a0 + math.pi / 2, n)
    return pts


def area(pts):
    a = 0
    for i in range(len(pts)):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % len(pts)]
        a += x0 * y1 - x1 * y0
    return a / 2


def clip_half(pts, a, b, c):
    """Keep the part of polygon where a*x + b*y + c >= 0."""
    out = []
    n = len(pts)
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        vp = a * p[0] + b * p[1] + c
        vq = a * q[0] + b * q[1] + c
        if vp >= 0:
            out.append(p)
        if (vp >= 0) != (vq >= 0):
            t = vp / (vp - vq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def clip(subject, convex):
    """Subject polygon intersected with a convex polygon."""
    if area(convex) < 0:
        convex = list(reversed(convex))
    out = subject
    n = len(convex)
    for i in range(n):
        (x0, y0), (x1, y1) = convex[i], convex[(i + 1) % n]
        # inside = left of the edge for a positive-area (y-down: clockwise on screen) polygon
        a, b = -(y1 - y0), (x1 - x0)
        c = -(a * x0 + b * y0)
        out = clip_half(out, a, b, c)
        if not out:
            break
    return out


def crescent(c1, r1, c2, r2, n=48):
    """Points of circle 1 outside circle 2 (circle 2 overlapping its edge)."""
    (x1, y1), (x2, y2) = c1, c2
    dx, dy = x2 - x1, y2 - y1
    d = math.hypot(dx, dy)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(max(r1 * r1 - a * a, 0))
    ux, uy = dx / d, dy / d
    px, py = x1 + a * ux, y1 + a * uy
    pa = (px + h * -uy, py + h * ux)
    pb = (px - h * -uy, py - h * ux)
    ang = lambda p, c: math.atan2(p[1] - c[1], p[0] - c[0])
    # arc of circle 1 from pa to pb on the far side from circle 2
    t0, t1 = ang(pa, c1), ang(pb, c1)
    away = math.atan2(-dy, -dx)
    def sweep(t0, t1, through):
        # choose direction from t0 to t1 that passes 'through'
        def norm(t):
            return (t - t0) % (2 * math.pi)
        span = norm(t1)
        if norm(through) < span:
            return t0, t0 + span
        return t0, t0 - (2 * math.pi - span)
    s0, s1 = sweep(t0, t1, away)
    outer = arc_pts(x1, y1, r1, s0, s1, n)
    u0, u1 = ang(pb, c2), ang(pa, c2)
    toward = math.atan2(-dy, -dx)  # circle 2's side facing circle 1's centre
    v0, v1 = sweep(u0, u1, toward)
    inner = arc_pts(x2, y2, r2, v0, v1, n)
    return outer + inner[1:-1]


def translate(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def scale_pts(pts, sx, sy, ox=0, oy=0):
    return [(ox + (x - ox) * sx, oy + (y - oy) * sy) for x, y in pts]


def rotate(pts, deg, ox=0, oy=0):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(ox + (x - ox) * c - (y - oy) * s, oy + (x - ox) * s + (y - oy) * c) for x, y in pts]


def star_pts(cx, cy, ro, ri, k=5, rot=-90):
    pts = []
    for i in range(2 * k):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180 * i / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, ro, ri, k=5, rot=-90, n=6):
    """A star with softly rounded tips (sampled)."""
    base = star_pts(cx, cy, ro, ri, k, rot)
    out = []
    m = len(base)
    for i in range(m):
        p0, p1, p2 = base[i - 1], base[i], base[(i + 1) % m]
        if i % 2 == 0:
            # cut the tip with a short quadratic
            a = (p1[0] + (p0[0] - p1[0]) * 0.12, p1[1] + (p0[1] - p1[1]) * 0.12)
            b = (p1[0] + (p2[0] - p1[0]) * 0.12, p1[1] + (p2[1] - p1[1]) * 0.12)
            for j in range(n + 1):
                t = j / n
                x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
                y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
                out.append((x, y))
        else:
            out.append(p1)
    return out


def union_layers(prims, base, shade_col, d, ink=INK, sw=W):
    """Outlined union of primitives with a rim shade on the lower right.
    prims: functions delta -> polygon (grown by delta)."""
    a = [poly(p(sw / 2), ink) for p in prims]
    b = [poly(p(-sw / 2), shade_col) for p in prims]
    c = [poly(translate(p(-sw / 2 - d * 1.45), -d, -d), base) for p in prims]
    return a + b + c


def bounds(body, margin=W):
    """Bounding box of the coordinates in generated svg (paths, circles, ellipses)."""
    import re
    text = '\n'.join(b for b in body if b) if isinstance(body, (list, tuple)) else body
    xs, ys = [], []
    for d in re.findall(r' d="([^"]+)"', text):
        nums = [float(v) for v in re.findall(r'-?\d+(?:\.\d+)?', d)]
        xs += nums[0::2]
        ys += nums[1::2]
    for cx, cy, r in re.findall(r'<circle cx="([-\d.]+)" cy="([-\d.]+)" r="([-\d.]+)"', text):
        xs += [float(cx) - float(r), float(cx) + float(r)]
        ys += [float(cy) - float(r), float(cy) + float(r)]
    x0, y0 = math.floor(min(xs) - margin), math.floor(min(ys) - margin)
    x1, y1 = math.ceil(max(xs) + margin), math.ceil(max(ys) + margin)
    return (x0, y0, x1 - x0, y1 - y0)
