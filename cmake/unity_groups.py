#!/usr/bin/env python3
"""Groups a library's sources into units that compile as one file each.

Usage: unity_groups.py SIZE SOURCE...
Prints "GROUP SOURCE" for every source that joins a unit of at most SIZE sources; the sources
it does not print compile on their own.

Two sources go into one unit only when neither names what the other defines for itself alone:
what an anonymous namespace holds, a static, a namespace-scope constant, a type or alias the
file defines. A file that leaks into the files after it (a using-directive at namespace scope,
a macro) is left on its own. The reading is a rough one of tokens, kept on the safe side: a
name it is unsure of counts as the file's own.
"""
import re
import sys

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\d[\w.']*|\S")
KEYWORDS_BEFORE_NAME = {"struct", "class", "union", "enum"}
NOT_NAMES = {
    "const", "constexpr", "static", "inline", "extern", "volatile", "mutable", "thread_local",
    "unsigned", "signed", "long", "short", "int", "char", "bool", "float", "double", "void",
    "auto", "typename", "template", "operator", "noexcept", "override", "final", "decltype",
    "struct", "class", "union", "enum", "using", "typedef", "namespace", "consteval",
    "constinit", "alignas", "friend", "virtual", "explicit", "return",
}


def strip(text):
    """The text without comments, literals and preprocessor lines; None when a line defines a
    macro."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            end = i
            while True:
                end = text.find("\n", end)
                if end < 0:
                    end = n
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
            if re.match(r"#\s*define\b", text[i:end]):
                return None
            i = end
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            close = text.find(")" + m.group(1) + '"', i) if m else -1
            i = n if close < 0 else close + len(m.group(1)) + 2
            out.append(' "" ')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(' "" ')
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_names(stmt):
    """The names a namespace-scope declaration introduces unqualified."""
    t = list(stmt)
    while t and t[0] == "template":  # template <...> heads
        depth, k = 0, 1
        while k < len(t):
            depth += {"<": 1, ">": -1}.get(t[k], 0)
            k += 1
            if depth == 0:
                break
        t = t[k:]
    if not t:
        return set()
    if t[0] == "using":
        if "=" in t:
            return {t[1]}
        return {t[-1]} if re.match(r"[A-Za-z_]", t[-1]) else set()
    if t[0] == "namespace" and len(t) > 2 and t[2] == "=":
        return {t[1]}  # an alias
    if t[0] in ("typedef", "namespace"):
        return {x for x in t if re.match(r"[A-Za-z_]\w*$", x) and x not in NOT_NAMES}
    if t[0] in ("static_assert", "extern") and len(t) > 1 and t[1] in ('""', "template"):
        return set()
    if t[0] == "static_assert":
        return set()
    for k, x in enumerate(t):
        if x in KEYWORDS_BEFORE_NAME:
            rest = [y for y in t[k + 1:] if y not in ("class", "struct")]
            if rest and re.match(r"[A-Za-z_]\w*$", rest[0]):
                if len(rest) > 1 and rest[1] == "::":
                    return set()  # a nested type of another
                return {rest[0]}
            return set()
        if x in ("(", "=", "{", "["):
            break
    names = set()
    depth = 0
    for k, x in enumerate(t):
        if x in "([":
            if depth == 0 and x == "(" and k > 0 and t[k - 1] == ")":
                break
            if depth == 0 and k > 0 and re.match(r"[A-Za-z_]\w*$", t[k - 1]):
                if not (k > 1 and t[k - 2] in ("::", "operator")) and t[k - 1] != "operator":
                    names.add(t[k - 1])
                if x == "(":
                    break  # a function: the rest is its parameters
            depth += 1
        elif x in ")]":
            depth -= 1
        elif depth == 0 and x in ("=", ",", "{", ";"):
            if k > 0 and re.match(r"[A-Za-z_]\w*$", t[k - 1]) and t[k - 1] not in NOT_NAMES:
                if not (k > 1 and t[k - 2] == "::"):
                    names.add(t[k - 1])
            if x == "=":
                break
    if depth == 0 and t and re.match(r"[A-Za-z_]\w*$", t[-1]) and t[-1] not in NOT_NAMES:
        if not (len(t) > 1 and t[-2] == "::") and "(" not in t:
            names.add(t[-1])
    return names


def is_own(stmt, anonymous):
    """Whether a namespace-scope declaration is the file's alone."""
    if anonymous or "static" in stmt:
        return True
    if stmt[:1] in (["using"], ["typedef"], ["namespace"]):
        return True
    head = stmt[: next((k for k, x in enumerate(stmt) if x in "(=[{"), len(stmt))]
    if any(x in KEYWORDS_BEFORE_NAME for x in head):
        return True
    # Constants have internal linkage; a function returning one only counts as the file's too.
    return ("const" in head or "constexpr" in head) and "extern" not in head and "inline" not in head


def scan(path):
    """(the file's own names, every name it mentions), or None when it must compile alone."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip(f.read())
    if text is None:
        return None
    tokens = TOKEN.findall(text)
    mentioned = {x for x in tokens if re.match(r"[A-Za-z_]", x)}
    own = set()
    scopes = []  # "ns", "anon" or "other" for each open brace
    stmt = []
    i = 0
    while i < len(tokens):
        x = tokens[i]
        i += 1
        at_namespace_scope = all(s != "other" for s in scopes)
        if not at_namespace_scope:
            if x == "{":
                scopes.append("other")
            elif x == "}":
                scopes.pop()
                if all(s != "other" for s in scopes):
                    # A class, enum or initialiser may be followed by declarators; a function
                    # body ends its declaration.
                    if not (set(stmt) & (KEYWORDS_BEFORE_NAME | {"="})):
                        stmt = []
            continue
        if x == "{":
            if stmt[:1] == ["namespace"] or stmt[:2] == ["inline", "namespace"]:
                scopes.append("anon" if len(stmt) == stmt.index("namespace") + 1 else "ns")
                stmt = []
                continue
            if stmt in (["extern", '""'], ["extern"]):
                scopes.append("ns")
                stmt = []
                continue
            if stmt[:1] == ["using"] and stmt[1:2] == ["namespace"]:
                return None
            if is_own(stmt, "anon" in scopes):
                own |= declared_names(stmt)
                if "enum" in stmt and not ({"class", "struct"} & set(stmt)):
                    # Unscoped enumerators join the namespace: count the body's names too.
                    j, depth = i, 1
                    while j < len(tokens) and depth:
                        depth += {"{": 1, "}": -1}.get(tokens[j], 0)
                        if re.match(r"[A-Za-z_]", tokens[j]):
                            own.add(tokens[j])
                        j += 1
            scopes.append("other")
            continue
        if x == "}":
            if scopes:
                scopes.pop()
            stmt = []
            continue
        if x == ";":
            if stmt[:2] == ["using", "namespace"]:
                return None
            if stmt and is_own(stmt, "anon" in scopes):
                own |= declared_names(stmt)
            stmt = []
            continue
        stmt.append(x)
    return own, mentioned


def main(argv):
    size = int(argv[1])
    groups = []  # [(members, own names, mentioned names)]
    for path in sorted(argv[2:]):
        found = scan(path)
        if found is None:
            continue
        own, mentioned = found
        for group in groups:
            members, group_own, group_mentioned = group
            if len(members) < size and not (own & group_mentioned) and not (group_own & mentioned):
                members.append(path)
                group_own |= own
                group_mentioned |= mentioned
                break
        else:
            groups.append(([path], set(own), set(mentioned)))
    for k, (members, _, _) in enumerate(groups):
        if len(members) > 1:
            for path in members:
                print(k, path)


if __name__ == "__main__":
    main(sys.argv)
