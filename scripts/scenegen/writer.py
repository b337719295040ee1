"""The JSON writer: readable for hand edits, the same bytes for the same document."""

import json


# Writing JSON that stays readable for hand edits: 2-space indents, anything short enough on one line.

LINE_WIDTH = 116


def _compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _format(v, indent, lead=0):
    """`v` written at column `indent`, after `lead` characters of its key on the same line."""
    flat = _compact(v)
    if len(flat) + indent + lead + 3 <= LINE_WIDTH or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        items = [_format(x, indent + 2) for x in v]
        return "[\n" + ",\n".join(pad + s for s in items) + "\n" + " " * indent + "]"
    # Objects: short leading entries share the first line, long ones get a line (or more) of their own.
    lines, current = [], ""
    for key, value in v.items():
        name = json.dumps(key) + ": "
        piece = name + _format(value, indent + 2, len(name))
        start = indent + (0 if lines else lead)
        if "\n" not in piece and len(current) + len(piece) + start + 7 <= LINE_WIDTH:
            current = piece if not current else current + ", " + piece
            continue
        if current:
            lines.append(current)
        if "\n" in piece:
            lines.append(piece)
            current = ""
        else:
            current = piece
    if current:
        lines.append(current)
    return "{ " + (",\n" + pad).join(lines) + " }"


def dump(doc):
    return _format(doc, 0) + "\n"
