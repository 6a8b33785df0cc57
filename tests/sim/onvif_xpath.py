#!/usr/bin/python3
"""Evaluates ElementTree XPath expressions on one recorded SOAP message.

Usage: onvif_xpath.py FILE EXPR...   EXPR is an ElementTree path with the prefixes below,
optionally followed by "/@attr" to read an attribute. Prints one JSON list per expression:
the texts (or attribute values) of every match, "" for an empty element.
"""
import json
import sys
import xml.etree.ElementTree as ET

NS = {
    "s": "http://www.w3.org/2003/05/soap-envelope",
    "wsse": "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
    "wsu": "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd",
    "wsa": "http://schemas.xmlsoap.org/ws/2004/08/addressing",
    "wsd": "http://schemas.xmlsoap.org/ws/2005/04/discovery",
    "tt": "http://www.onvif.org/ver10/schema",
    "tds": "http://www.onvif.org/ver10/device/wsdl",
    "trt": "http://www.onvif.org/ver10/media/wsdl",
    "timg": "http://www.onvif.org/ver20/imaging/wsdl",
    "tptz": "http://www.onvif.org/ver20/ptz/wsdl",
}

root = ET.parse(sys.argv[1]).getroot()
for expr in sys.argv[2:]:
    attr = None
    if "/@" in expr:
        expr, attr = expr.rsplit("/@", 1)
        if ":" in attr:
            p, n = attr.split(":", 1)
            attr = "{%s}%s" % (NS[p], n)
    values = []
    for e in root.findall(expr, NS):
        if attr is None:
            values.append(e.text or "")
        elif e.get(attr) is not None:
            values.append(e.get(attr))
    print(json.dumps(values))
