#!/usr/bin/env python3
"""Writes a corpus of well-formed XML documents into a folder, checks each with
`xmllint --noout`, and writes what Python's ElementTree reads from them (elements in
document order with their attributes, and the text of elements without child elements)
to expected.json in the same folder."""
import json
import os
import random
import subprocess
import sys
import xml.etree.ElementTree as ET

HANDWRITTEN = [
    '<?xml version="1.0" encoding="UTF-8"?>\r\n<a/>',
    '<!-- lead --><?pi data?><!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r x CDATA #IMPLIED><!-- in subset -->]>'
    '<r x="1"><![CDATA[<not a tag> & ]]]]><![CDATA[>]]></r><!-- tail -->',
    '<r a = "spaced" b=\'single "quoted"\' c="x &gt; y"><e>tab\tand\nnewline</e></r>',
    '<\u4e2d\u6587 \u5c5e\u6027="\u503c">\u6587\u672c \U0001F600 &#x1F600; &#233;</\u4e2d\u6587>',
    '<r><x>one</x><x>two</x><x/><y>3<!--c-->4<?p?>5</y></r>',
    '<r attr="a&amp;b&lt;c&gt;d&quot;e&apos;f">&amp;&lt;&gt;&quot;&apos;</r>',
    '<r><m>a > b</m><n>]] ></n></r>',
    '<r>\n  <deep><deeper><deepest k="v">leaf</deepest></deeper></deep>\n</r>\n',
]

NAME_START = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_\u00e9\u4e2d\u0416'
NAME_REST = NAME_START + '0123456789-.'
TEXT_ATOMS = ['a', 'b', 'Z', '7', ' ', '\u00e9', '\u4e2d\u6587', '\U0001F600', '>', '"', "'", '&amp;', '&lt;',
              '&gt;', '&quot;', '&apos;', '&#65;', '&#x4E2D;', '&#x1F600;', '\n', 'word', '=', '/', '?', '!']
ATTR_ATOMS = ['a', 'b', '1', ' ', '\u00e9', '\u4e2d', '\U0001F600', '>', '&amp;', '&lt;', '&gt;', '&quot;',
              '&#65;', '&#x4E2D;', '/', '=', '?']


def name(rng):
    return rng.choice(NAME_START) + ''.join(rng.choice(NAME_REST) for _ in range(rng.randint(0, 6)))


def text(rng, atoms, n):
    s = ''.join(rng.choice(atoms) for _ in range(n))
    return s


def nonblank_text(rng):
    # Text segments always hold something besides white space.
    return text(rng, TEXT_ATOMS, rng.randint(0, 6)) + rng.choice(['x', 'y', '9', '\u4e2d', '&amp;'])


def element(rng, depth):
    tag = name(rng)
    attrs = []
    used = set()
    for _ in range(rng.randint(0, 3)):
        an = name(rng)
        if an in used:
            continue
        used.add(an)
        quote = rng.choice(['"', "'"])
        value = text(rng, ATTR_ATOMS, rng.randint(0, 5))
        value = value.replace(quote, '')
        sep = rng.choice(['=', ' = ', '='])
        attrs.append(' %s%s%s%s%s' % (an, sep, quote, value, quote))
    head = '<' + tag + ''.join(attrs) + rng.choice(['', ' ', '\n'])
    if rng.random() < 0.2:
        return head + '/>'
    parts = []
    leaf = depth >= 4 or rng.random() < 0.5
    for _ in range(rng.randint(0, 4)):
        kind = rng.random()
        if kind < 0.45:
            parts.append(nonblank_text(rng))
        elif kind < 0.6:
            body = text(rng, ['<', '&', 'x', ']', ']]', '>', ' '], rng.randint(0, 6)).replace(']]>', '')
            if body.endswith(']]') or body.endswith(']'):
                body += 'x'
            parts.append('<![CDATA[' + body + ']]>')
        elif kind < 0.7:
            parts.append('<!--' + text(rng, ['a', ' ', '<', '>', '&'], rng.randint(0, 5)) + '-->')
        elif kind < 0.75:
            parts.append('<?' + name(rng) + ' ' + text(rng, ['a', ' ', '>'], 3) + '?>')
        elif not leaf:
            parts.append(element(rng, depth + 1))
    # Keep non-text nodes separated by text so no white-space-only run sits between them.
    joined = ''
    for p in parts:
        if joined and not joined[-1:].isalnum() and not p[:1].isalnum() and p.startswith('<') and joined.endswith('>'):
            joined += 'q'
        joined += p
    return head + '>' + joined + '</' + tag + '>'


def leaf_text(el):
    if len(el):
        return None
    return ''.join(el.itertext())


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(20261217)
    docs = list(HANDWRITTEN)
    for _ in range(count):
        prolog = rng.choice(['', '<?xml version="1.0" encoding="UTF-8"?>\n', '<!-- c -->\n', '<?xml version="1.0"?><?x y?>'])
        docs.append(prolog + element(rng, 0) + rng.choice(['', '\n', '<!--end-->']))
    expected = []
    for i, doc in enumerate(docs):
        path = os.path.join(out, 'doc%03d.xml' % i)
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(doc)
        lint = subprocess.run(['xmllint', '--noout', path], capture_output=True, text=True)
        if lint.returncode != 0:
            sys.stderr.write('xmllint refused %s:\n%s\n%s\n' % (path, doc, lint.stderr))
            return 1
        root = ET.parse(path).getroot()
        elements = []
        for el in root.iter():
            elements.append({'tag': el.tag, 'attrs': [[k, v] for k, v in el.attrib.items()], 'text': leaf_text(el)})
        expected.append({'file': path, 'elements': elements})
    with open(os.path.join(out, 'expected.json'), 'w', encoding='utf-8') as f:
        json.dump(expected, f, ensure_ascii=False)
    return 0


if __name__ == '__main__':
    sys.exit(main())
