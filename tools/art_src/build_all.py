# Regenerates every SVG under assets/art and the README's tables, and the characters'
# skeletons under assets/skeletons.
import os, re, shutil, collections
import lib, character, props, scenery, fx, ui, service, language, rig

for sub in os.listdir(lib.OUT):
    p = os.path.join(lib.OUT, sub)
    if os.path.isdir(p):
        shutil.rmtree(p)
for m in (character, props, scenery, fx, ui, service, language):
    m.build()
rig.build()


def pivot_rows():
    groups = collections.OrderedDict()
    for rel, (x, y, w, h) in sorted(lib.WRITTEN):
        folder, name = os.path.split(rel)
        key_name = re.sub(r'_\d+(?=(_crushed)?\.svg$|\.svg$)', '_N', name)
        if not re.search(r'(coin|flag_(red|blue)|fire|explosion)_\d+\.svg$', name):
            key_name = name
        key = (folder, key_name, x, y, w, h)
        groups.setdefault(key, []).append(name)
    rows = collections.OrderedDict()
    for (folder, key_name, x, y, w, h), names in groups.items():
        label = key_name if len(names) == 1 else key_name.replace('_N', '_0..%d' % (len(names) - 1))
        px, py = -x / w, -y / h
        rows.setdefault(folder, []).append('| %s | %s x %s | %s, %s | %.3f, %.3f |' % (
            label, lib.f(w), lib.f(h), lib.f(-x), lib.f(-y), px, py))
    out = []
    for folder, lines in rows.items():
        out.append('\n**%s/**\n\n| file | size (units) | pivot from top-left | pivot as fraction |\n|---|---|---|---|' % folder)
        out += lines
    return '\n'.join(out)


def palette_rows():
    return '\n'.join('| %s | `%s` | `%s` |' % (k, v, lib.S[k]) for k, v in lib.P.items())


def bone_rows():
    lengths = {'torso': 'neck at (%s, %s)' % character.NECK, 'head': '-', 'upper_arm': str(character.UPPER_ARM),
               'forearm': '%s to the wrist' % character.FOREARM, 'thigh': str(character.THIGH),
               'shin': str(character.SHIN), 'foot': 'toe points +x'}
    rows = []
    for name, parent, (x, y) in character.BONES:
        files = ('%s_front.svg, %s_back.svg' % (name, name)) if name in character.SIDED else '%s.svg' % name
        if name == 'head':
            files += ', cap.svg'
        where = 'ground centre' if parent is None else parent
        rows.append('| %s | %s | (%s, %s) in %s | %s | %s |' % (
            name, parent or '-', lib.f(x), lib.f(y), where, lengths[name], files))
    return '\n'.join(rows)


tpl = open(os.path.join(os.path.dirname(__file__), 'README.tpl.md')).read()
readme = (tpl.replace('@PIVOTS@', pivot_rows()).replace('@PALETTE@', palette_rows())
          .replace('@BONES@', bone_rows()).replace('@COUNT@', str(len(lib.WRITTEN))))
open(os.path.join(lib.OUT, 'README.md'), 'w').write(readme)
print(len(lib.WRITTEN), 'files')
