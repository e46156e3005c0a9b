# The characters' skeletons: bones at the rig parts' joints, slots in draw order, and their
# animations, written as assets/skeletons/*.json (the format: engine/skeleton/README.md).
#
# Poses are joint angles as in the art previews: degrees, clockwise on screen, 0 the rest
# pose; a negative angle swings a hanging limb forward, a positive foot angle points the toe
# down. A key's rotation in the file is the negated angle (the file turns counter-clockwise).
import json, math, os
import character as ch

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'skeletons')

HIP_H = ch.HIP_H
SX, SY = ch.SHOULDER[0], -ch.SHOULDER[1]  # shoulder in the torso, y up
NX, NY = ch.NECK[0], -ch.NECK[1]

# The ball at the kick, from the root (the ground point under the hip): the run-up stops the
# character 2 ball halves (2 x 12) left of the ball's centre and one half below it.
BALL = (24.0, 12.0)
BALL_R = 11.0
KICK_TIME = 0.25
# Where the foot strikes, in the foot bone (y up, x along the sole to the toe): the laces.
STRIKE = (12.0, -1.0)

# (bone, parent, rest position from the root, direction in degrees counter-clockwise, length)
BONES = [
    ('root', None, (0, 0), 0, 0),
    ('hip', 'root', (0, HIP_H), 0, 0),
    ('torso', 'hip', (0, HIP_H), 90, NY),
    ('head', 'torso', (NX, HIP_H + NY), 90, 45),
    ('upper_arm_back', 'torso', (SX - 3, HIP_H + SY), -90, ch.UPPER_ARM),
    ('forearm_back', 'upper_arm_back', (SX - 3, HIP_H + SY - ch.UPPER_ARM), -90, ch.FOREARM),
    ('upper_arm_front', 'torso', (SX, HIP_H + SY), -90, ch.UPPER_ARM),
    ('forearm_front', 'upper_arm_front', (SX, HIP_H + SY - ch.UPPER_ARM), -90, ch.FOREARM),
    ('thigh_back', 'hip', (-4, HIP_H), -90, ch.THIGH),
    ('shin_back', 'thigh_back', (-4, HIP_H - ch.THIGH), -90, ch.SHIN),
    ('foot_back', 'shin_back', (-4, ch.ANKLE_H), 0, 15),
    ('thigh_front', 'hip', (3, HIP_H), -90, ch.THIGH),
    ('shin_front', 'thigh_front', (3, HIP_H - ch.THIGH), -90, ch.SHIN),
    ('foot_front', 'shin_front', (3, ch.ANKLE_H), 0, 15),
]
BONE = {b[0]: b for b in BONES}

# (slot, bone, part file) back to front; the part file is the attachment's name too.
SLOTS = [
    ('upper_arm_back', 'upper_arm_back', 'upper_arm_back'),
    ('forearm_back', 'forearm_back', 'forearm_back'),
    ('thigh_back', 'thigh_back', 'thigh_back'),
    ('shin_back', 'shin_back', 'shin_back'),
    ('foot_back', 'foot_back', 'foot_back'),
    ('torso', 'torso', 'torso'),
    ('thigh_front', 'thigh_front', 'thigh_front'),
    ('shin_front', 'shin_front', 'shin_front'),
    ('foot_front', 'foot_front', 'foot_front'),
    ('head', 'head', 'head'),
    ('blink', 'head', 'blink'),
    ('cap', 'head', 'cap'),
    ('upper_arm_front', 'upper_arm_front', 'upper_arm_front'),
    ('forearm_front', 'forearm_front', 'forearm_front'),
]
HIDDEN = ('blink',)  # shown only when keyed

EASE = [0.42, 0, 0.58, 1]


def rot(v, deg):
    r = math.radians(deg)
    return (v[0] * math.cos(r) - v[1] * math.sin(r), v[0] * math.sin(r) + v[1] * math.cos(r))


def setup_bones(scale=1.0):
    out = []
    for name, parent, pos, direction, length in BONES:
        b = {'name': name}
        if parent:
            _, _, ppos, pdir, _ = BONE[parent]
            x, y = rot((pos[0] - ppos[0], pos[1] - ppos[1]), -pdir)
            b.update(parent=parent, x=x, y=y, rotation=direction - pdir)
        if length:
            b['length'] = length
        if name == 'root' and scale != 1:
            b.update(scaleX=scale, scaleY=scale)
        out.append(b)
    return out


# ---------- poses ----------

REST = {'hip': (0, 0), 'torso': 0, 'head': 0, 'arm_back': (0, 0), 'arm_front': (0, 0),
        'leg_back': (0, 0, 0), 'leg_front': (0, 0, 0), 'breath': 1.0}


def pose(**kw):
    p = dict(REST)
    p.update(kw)
    return p


def bone_angles(p):
    """Pose -> {bone: clockwise degrees from rest}."""
    out = {'torso': p['torso'], 'head': p['head']}
    for side in ('back', 'front'):
        out['upper_arm_' + side], out['forearm_' + side] = p['arm_' + side]
        out['thigh_' + side], out['shin_' + side], out['foot_' + side] = p['leg_' + side]
    return out


def world(p, scale=1.0):
    """Forward kinematics of a pose, the runtime's way: {bone: (matrix a b c d, origin)}."""
    angles = bone_angles(p)
    setup = {b['name']: b for b in setup_bones()}
    out = {}
    for name, parent, _, _, _ in BONES:
        s = setup[name]
        x, y = s.get('x', 0), s.get('y', 0)
        if name == 'hip':
            x, y = x + p['hip'][0], y + p['hip'][1]
        r = math.radians(s.get('rotation', 0) - angles.get(name, 0))
        sx = p['breath'] if name == 'torso' else 1
        la, lb, lc, ld = math.cos(r) * sx, math.sin(r) * sx, -math.sin(r), math.cos(r)
        if parent is None:
            pa, pb, pc, pd, px, py = scale, 0, 0, scale, 0, 0
        else:
            (pa, pb, pc, pd), (px, py) = out[parent]
        out[name] = ((pa * la + pc * lb, pb * la + pd * lb, pa * lc + pc * ld, pb * lc + pd * ld),
                     (pa * x + pc * y + px, pb * x + pd * y + py))
    return out


def to_world(w, bone, local):
    (a, b, c, d), (x, y) = w[bone]
    return (a * local[0] + c * local[1] + x, b * local[0] + d * local[1] + y)


def solve_leg(p, side, target, local, foot):
    """The thigh and shin angles (knee bent backwards) putting `local` of the foot, held at
    angle `foot`, on `target`: a coarse search, then a fine one around the best."""
    def miss(t, sh):
        q = dict(p)
        q['leg_' + side] = (t, sh, foot)
        x, y = to_world(world(q), 'foot_' + side, local)
        return (x - target[0]) ** 2 + (y - target[1]) ** 2
    best = min((miss(t, sh), t, sh) for t in range(-90, 91, 3) for sh in range(0, 141, 3))
    _, t0, s0 = best
    best = min((miss(t0 + dt / 4, s0 + ds / 4), t0 + dt / 4, s0 + ds / 4)
               for dt in range(-12, 13) for ds in range(-12, 13) if s0 + ds / 4 >= 0)
    return (best[1], best[2], foot)


def planted(p, side, ankle_x, flat=True):
    """The leg keeping its ankle at (ankle_x, ankle height) with the sole flat on the ground."""
    t, s, _ = solve_leg(p, side, (ankle_x, ch.ANKLE_H), (0, 0), 0)
    return (t, s, -(t + s) if flat else 0)


# ---------- timelines ----------

def catmull(keys, t, period):
    """Periodic Catmull-Rom through (phase, value) keys at phase t."""
    n = len(keys)
    ph = [k for k, _ in keys]
    t %= period
    if t < ph[0]:
        t += period
    i = next((j for j in range(n - 1) if ph[j] <= t < ph[j + 1]), n - 1)
    t0, t1 = ph[i], ph[(i + 1) % n] + (period if i + 1 == n else 0)
    f = (t - t0) / (t1 - t0)
    v = [keys[(i + k) % n][1] for k in (-1, 0, 1, 2)]
    return 0.5 * (2 * v[1] + (-v[0] + v[2]) * f + (2 * v[0] - 5 * v[1] + 4 * v[2] - v[3]) * f * f +
                  (-v[0] + 3 * v[1] - 3 * v[2] + v[3]) * f * f * f)


def cycle(poses_at, duration, steps):
    """A loop sampled from a function of the phase (0..1) giving a pose."""
    return [(duration * i / steps, poses_at(i / steps), None) for i in range(steps + 1)]


def num(v):
    v = round(v, 2)
    return int(v) if v == int(v) else v


def animation(keys, events=(), blinks=(), duration=None):
    """keys: [(time, pose, curve)] -> the file's animation object."""
    bones = {}
    for name, _, _, _, _ in BONES:
        line = {}
        if name == 'hip':
            tr = [(t, p['hip'], c) for t, p, c in keys]
            if any(v != (0, 0) for _, v, _ in tr):
                line['translate'] = [dict(time=num(t), x=num(v[0]), y=num(v[1]), **curve(c))
                                     for t, v, c in tr]
        if name == 'torso' and any(p['breath'] != 1 for _, p, _ in keys):
            line['scale'] = [dict(time=num(t), x=num(p['breath']), y=1, **curve(c))
                             for t, p, c in keys]
        ang = [(t, bone_angles(p).get(name, 0), c) for t, p, c in keys]
        if any(abs(a) > 1e-3 for _, a, _ in ang):
            line['rotate'] = [dict(time=num(t), angle=num(-a), **curve(c)) for t, a, c in ang]
        if line:
            bones[name] = line
    out = {'bones': bones}
    if blinks:
        att = []
        for t in blinks:
            att += [{'time': num(t), 'name': 'blink'}, {'time': num(t + 0.12), 'name': None}]
        out['slots'] = {'blink': {'attachment': [{'time': 0, 'name': None}] + att}}
    if events:
        out['events'] = [{'time': num(t), 'name': n} for t, n in events]
    if duration is not None:
        out['duration'] = duration
    return out


def curve(c):
    return {} if c is None else {'curve': c}


# ---------- the kicker ----------

STAND = pose(arm_back=(14, -10), arm_front=(-8, -14))


def idle(period=2.4, blink_at=1.9, sway=1.0):
    a = STAND
    b = pose(arm_back=(14 + 3 * sway, -13), arm_front=(-8 - 3 * sway, -18), head=-2, breath=1.018)
    keys = [(0, a, EASE), (period / 2, b, EASE), (period, a, None)]
    return animation(keys, blinks=(blink_at,))


def run_pose(phase):
    # One leg's stride through a cycle: (phase, (thigh, shin, foot)).
    stride = [(0.0, (-38, 12, -12)), (0.18, (-8, 22, 0)), (0.38, (32, 14, 28)),
              (0.6, (22, 105, 22)), (0.8, (-52, 78, 8))]
    leg = lambda ph: tuple(catmull([(k, v[i]) for k, v in stride], ph % 1.0, 1.0) for i in range(3))
    arm = lambda ph: (catmull([(0, 38), (0.5, -48)], ph % 1.0, 1.0),
                      catmull([(0, -70), (0.5, -105)], ph % 1.0, 1.0))
    bob = catmull([(0.0, 0), (0.2, -3.5), (0.45, 2), (0.5, 0), (0.7, -3.5), (0.95, 2)], phase, 1.0)
    return pose(hip=(0, bob), torso=10, head=-7, leg_front=leg(phase), leg_back=leg(phase + 0.5),
                arm_front=arm(phase), arm_back=arm(phase + 0.5))


def back_pose(phase):
    # A walk played backwards: the foot lands behind and the body rocks back over it.
    stride = [(0.0, (-22, 6, -8)), (0.25, (-4, 10, 0)), (0.5, (20, 8, 12)), (0.75, (2, 55, 14))]
    back = lambda ph: (-ph) % 1.0
    leg = lambda ph: tuple(catmull([(k, v[i]) for k, v in stride], back(ph), 1.0) for i in range(3))
    arm = lambda ph: (catmull([(0, 18), (0.5, -18)], back(ph), 1.0),
                      catmull([(0, -20), (0.5, -35)], back(ph), 1.0))
    bob = catmull([(0.0, 0), (0.25, -1.5), (0.5, 0), (0.75, -1.5)], phase, 1.0)
    return pose(hip=(-1, bob), torso=-3, head=3, leg_front=leg(phase), leg_back=leg(phase + 0.5),
                arm_front=arm(phase), arm_back=arm(phase + 0.5))


def shot():
    # Plant the back foot, swing the front leg back, through the ball, and up; then settle.
    plant_x = -4
    approach = pose(hip=(-2, -3), torso=6, head=-4, arm_back=(-30, -30), arm_front=(30, -40),
                    leg_front=(12, 40, 15))
    approach['leg_back'] = planted(approach, 'back', plant_x)
    wind_up = pose(hip=(1, -4), torso=-6, head=-2, arm_back=(-85, -25), arm_front=(55, -25),
                   leg_front=(48, 100, 35))
    wind_up['leg_back'] = planted(wind_up, 'back', plant_x)
    contact = pose(hip=(4, -3), torso=2, head=4, arm_back=(-70, -30), arm_front=(20, -40))
    contact['leg_back'] = planted(contact, 'back', plant_x)
    target = (BALL[0] - (BALL_R + 1) * 0.97, BALL[1] - (BALL_R + 1) * 0.25)
    contact['leg_front'] = solve_leg(contact, 'front', target, STRIKE, 38)
    follow = pose(hip=(-4, 1), torso=8, head=-6, arm_back=(-70, -40), arm_front=(50, -30),
                  leg_front=(-62, -18, -20))
    follow['leg_back'] = planted(follow, 'back', plant_x, flat=False)
    settle = pose(hip=(-2, -2), torso=3, head=-2, arm_back=(0, -20), arm_front=(10, -25),
                  leg_front=(-22, 30, 0))
    settle['leg_back'] = planted(settle, 'back', plant_x)
    keys = [(0.0, approach, EASE), (0.14, wind_up, [0.5, 0, 1, 1]), (KICK_TIME, contact, None),
            (0.36, follow, EASE), (0.58, settle, EASE), (0.8, STAND, None)]
    return animation(keys, events=[(KICK_TIME, 'kick')]), contact


# ---------- the buddy ----------

def cheer():
    # Jumps for joy, fists pumping up in front of him.
    crouch = pose(head=-6, torso=4, arm_back=(-80, -70), arm_front=(-70, -80))
    crouch['hip'] = (0, -7)
    for side, x in (('back', -4), ('front', 3)):
        crouch['leg_' + side] = planted(crouch, side, x)
    up = pose(hip=(0, 16), head=-14, torso=-4, arm_back=(-150, -20), arm_front=(-125, -25),
              leg_back=(-18, 40, 25), leg_front=(-30, 50, 30))
    land = pose(hip=(0, 0), head=-10, arm_back=(-125, -45), arm_front=(-105, -50))
    keys = [(0, crouch, [0.2, 0.6, 0.4, 1]), (0.3, up, [0.6, 0, 0.8, 0.4]), (0.56, land, EASE),
            (0.7, crouch, None)]
    return animation(keys)


def wave():
    # The near hand raised in front of him, waving from the elbow.
    keys = []
    for i, t in enumerate((0, 0.3, 0.6, 0.9, 1.2)):
        keys.append((t, pose(hip=(1, 0), torso=-3, head=-5, arm_back=(10, -15),
                             arm_front=(-100 + (4 if i % 2 else 0), -28 if i % 2 else -58)), EASE))
    keys[-1] = (1.2, keys[0][1], None)
    return animation(keys, blinks=(0.8,))


# ---------- files ----------

def skins(folder, cap):
    slots = {}
    for slot, bone, part in SLOTS:
        if part == 'cap' and not cap:
            continue
        where = 'character' if part in ('blink', 'cap') else folder
        direction = BONE[bone][3]
        a = {'sprite': 'art/%s/%s.svg' % (where, part)}
        if direction:
            a['rotation'] = -direction
        slots[slot] = {part: a}
    return {'default': slots}


def slot_list(cap):
    out = []
    for slot, bone, part in SLOTS:
        if part == 'cap' and not cap:
            continue
        s = {'name': slot, 'bone': bone}
        if slot not in HIDDEN:
            s['attachment'] = part
        out.append(s)
    return out


def dump(v, indent=0):
    """JSON with one line for each object or list of plain values."""
    pad = '  ' * indent
    flat = lambda x: not isinstance(x, (dict, list)) or (
        isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x))
    if isinstance(v, dict) and all(flat(x) for x in v.values()):
        return json.dumps(v, separators=(', ', ': '))
    if isinstance(v, list) and all(flat(x) for x in v):
        return json.dumps(v, separators=(', ', ': '))
    if isinstance(v, list):
        return '[\n' + ',\n'.join(pad + '  ' + dump(x, indent + 1) for x in v) + '\n' + pad + ']'
    return '{\n' + ',\n'.join('%s  %s: %s' % (pad, json.dumps(k), dump(x, indent + 1))
                              for k, x in v.items()) + '\n' + pad + '}'


def clean(v):
    if isinstance(v, float):
        return num(v)
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, list):
        return [clean(x) for x in v]
    return v


def write(name, doc):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + '.json'), 'w') as fh:
        fh.write(dump(clean(doc)) + '\n')


BUDDY_SCALE = 0.88


def build():
    shot_anim, contact = shot()
    w = world(contact)
    sx, sy = to_world(w, 'foot_front', STRIKE)
    gap = math.hypot(sx - BALL[0], sy - BALL[1])
    assert abs(gap - BALL_R) < 2.5, 'the kick misses the ball: %.1f from its centre' % gap
    write('kicker', {
        'skeleton': {'name': 'kicker', 'pixelsPerUnit': 100},
        'bones': setup_bones(),
        'slots': slot_list(cap=True),
        'skins': skins('character', cap=True),
        'animations': {
            'idle': idle(),
            'run': animation(cycle(run_pose, 0.5, 20)),
            'going_back': animation(cycle(back_pose, 0.7, 20)),
            'shot': shot_anim,
        },
    })
    write('buddy', {
        'skeleton': {'name': 'buddy', 'pixelsPerUnit': 100},
        'bones': setup_bones(BUDDY_SCALE),
        'slots': slot_list(cap=False),
        'skins': skins('buddy', cap=False),
        'animations': {'idle': idle(2.0, 0.7, -1.0), 'cheer': cheer(), 'wave': wave()},
    })
    return sx, sy, gap


if __name__ == '__main__':
    print('strike point at (%.1f, %.1f), %.1f from the ball centre' % build())
