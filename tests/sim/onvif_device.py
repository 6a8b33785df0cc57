#!/usr/bin/python3
"""ONVIF device simulator for tests (Python 3 standard library only).

Written from the ONVIF Core, Media, Imaging and PTZ specifications and WS-Discovery 2005/04:
- HTTP SOAP services: device (tds), media (trt), imaging (timg) and PTZ (tptz) at /onvif/...;
- WS-Discovery responder on UDP 3702 (multicast group 239.255.255.250) with --discovery;
- WS-Security UsernameToken PasswordDigest check: Base64(SHA-1(nonce + created + password));
- fault injection and answer shaping from a JSON file re-read on every request;
- every request is recorded as <record>/<NNNN>-<operation>.xml (datagrams as ...-udp-<op>.xml);
- a request that arrives while another is still being answered adds a line
  "<operation> during <operations>" to <record>/overlaps.txt.

Prints "HTTP_PORT <port>" on stdout once listening.
"""
import argparse
import base64
import hashlib
import http.server
import json
import os
import socket
import socketserver
import struct
import sys
import threading
import time
import uuid
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

NS = {
    "s12": "http://www.w3.org/2003/05/soap-envelope",
    "s11": "http://schemas.xmlsoap.org/soap/envelope/",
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
PASSWORD_DIGEST = ("http://docs.oasis-open.org/wss/2004/01/"
                   "oasis-200401-wss-username-token-profile-1.0#PasswordDigest")
SCOPE = "onvif://www.onvif.org/"

DEFAULTS = {
    "user": "admin",
    "password": "admin123",
    "require_auth": True,
    "faults": {},            # operation -> sender | receiver | http500 | http401 | garbage | close | delay:<s> | empty
                             #              | trickle:<s> (the normal answer, one byte every <s> seconds)
    "omit": [],              # element names left out of answers: Capabilities, Media, PTZ, Imaging, Info, ...
    "manufacturer": "Moravel Sim",
    "model": "IR-SIM",
    "firmware": "V2.3.4 build 20240101",
    "serial": "SN0001",
    "hardware_id": "HW-1",
    "hostname": "ir-sim",
    "scopes": [SCOPE + "type/video_encoder", SCOPE + "name/IR%20Camera", SCOPE + "hardware/TC%20640",
               SCOPE + "location/Hall%201", SCOPE + "CmdServerPort/9000"],
    "interfaces": [{"token": "eth0", "mac": "00:1a:2b:3c:4d:5e"}],
    "profiles": [{"name": "MainStream", "token": "Profile_1", "source": "VideoSource_1"},
                 {"name": "SubStream", "token": "Profile_2", "source": "VideoSource_1"}],
    "stream_uri_fault_tokens": [],
    "focus_mode": "MANUAL",
    "ptz_limits": {"pan": [-1.0, 1.0], "tilt": [-0.5, 0.75], "zoom": [0.0, 1.0]},
    "presets": [{"token": "1", "name": "Gate"}, {"token": "2", "name": "Yard"}],
    "answer_soap11": False,  # answer with SOAP 1.1 envelopes and faults
    "xaddr_host": None,      # host used in service addresses; default: the Host header
    "discovery_answers": None,  # list of answers; default: one answer for this device
    #                             ({"raw": text} sends the text as it is, "{relates_to}" filled in)
    "stream_uris": {},       # profile token -> RTSP address (the RTSP server beside the camera)
}


class State:
    def __init__(self, record_dir, config_path):
        self.record_dir = record_dir
        self.config_path = config_path
        self.lock = threading.Lock()
        self.counter = 0
        self.in_flight = []  # operations being answered, by arrival
        self.camera = CameraState()

    def begin(self, name):
        with self.lock:
            others = list(self.in_flight)
            self.in_flight.append(name)
            if others:
                with open(os.path.join(self.record_dir, "overlaps.txt"), "a", encoding="utf-8") as f:
                    f.write("%s during %s\n" % (name, " ".join(others)))

    def end(self, name):
        with self.lock:
            self.in_flight.remove(name)

    def config(self):
        cfg = json.loads(json.dumps(DEFAULTS))
        if self.config_path and os.path.exists(self.config_path):
            with open(self.config_path, encoding="utf-8") as f:
                cfg.update(json.load(f))
        return cfg

    def record(self, name, data):
        with self.lock:
            self.counter += 1
            n = self.counter
        path = os.path.join(self.record_dir, "%04d-%s.xml" % (n, name))
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.rename(path + ".tmp", path)


def soap_body_op(root):
    """Returns (envelope namespace, operation element) of a SOAP message, or (None, None)."""
    for env in ("s12", "s11"):
        body = root.find("{%s}Body" % NS[env])
        if body is not None:
            children = list(body)
            return NS[env], (children[0] if children else None)
    return None, None


def local(tag):
    return tag.split("}", 1)[-1]


def check_digest(root, cfg):
    token = root.find(".//{%s}Security/{%s}UsernameToken" % (NS["wsse"], NS["wsse"]))
    if token is None:
        return False
    user = token.findtext("{%s}Username" % NS["wsse"]) or ""
    pw = token.find("{%s}Password" % NS["wsse"])
    nonce = token.findtext("{%s}Nonce" % NS["wsse"]) or ""
    created = token.findtext("{%s}Created" % NS["wsu"]) or ""
    if pw is None or user != cfg["user"]:
        return False
    if pw.get("Type", PASSWORD_DIGEST) != PASSWORD_DIGEST:
        return (pw.text or "") == cfg["password"]
    try:
        raw = base64.b64decode(nonce, validate=True)
    except Exception:
        return False
    expect = base64.b64encode(hashlib.sha1(raw + created.encode() + cfg["password"].encode()).digest()).decode()
    return (pw.text or "").strip() == expect


def envelope(env_ns, body, header=""):
    ns = " ".join('xmlns:%s="%s"' % (p, NS[p]) for p in ("tt", "tds", "trt", "timg", "tptz"))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<env:Envelope xmlns:env="%s" %s>'
            '<env:Header>%s</env:Header><env:Body>%s</env:Body></env:Envelope>' % (env_ns, ns, header, body)).encode()


def fault(env_ns, sender, subcode, text):
    if env_ns == NS["s11"]:
        code = "env:Client" if sender else "env:Server"
        body = "<env:Fault><faultcode>%s</faultcode><faultstring>%s</faultstring></env:Fault>" % (code, escape(text))
    else:
        code = "env:Sender" if sender else "env:Receiver"
        body = ('<env:Fault><env:Code><env:Value>%s</env:Value><env:Subcode><env:Value xmlns:ter="http://www.onvif.org/ver10/error">'
                'ter:%s</env:Value></env:Subcode></env:Code><env:Reason><env:Text xml:lang="en">%s</env:Text>'
                '</env:Reason></env:Fault>') % (code, subcode, escape(text))
    return envelope(env_ns, body)


class CameraState:
    """What a camera keeps between requests: its presets (SetPreset without a token, or with
    one it does not hold, creates one, with a held token overwrites it; RemovePreset deletes
    it; at most MAX_PRESETS) and its
    focus mode (follows SetImagingSettings). Both start from the configuration and start
    again whenever the configured value changes."""
    MAX_PRESETS = 300

    def __init__(self):
        self.lock = threading.Lock()
        self.preset_base = None
        self.presets = []
        self.focus_base = None
        self.focus_mode = None

    def sync(self, cfg):
        base = json.dumps(cfg["presets"])
        if base != self.preset_base:
            self.preset_base = base
            self.presets = [dict(p) for p in cfg["presets"]]
        if cfg["focus_mode"] != self.focus_base:
            self.focus_base = self.focus_mode = cfg["focus_mode"]


def child_text(op, path):
    e = op.find(path, NS)
    return None if e is None else (e.text or "")


class Answers:
    """Body texts of the answers, from the configuration and the camera's kept state."""

    def __init__(self, cfg, base, camera=None):
        self.cfg = cfg
        self.base = base
        self.omit = set(cfg.get("omit", []))
        self.camera = camera or CameraState()
        with self.camera.lock:
            self.camera.sync(cfg)

    def x(self, text):
        return escape(str(text))

    def GetCapabilities(self, op):
        if "Capabilities" in self.omit:
            return "<tds:GetCapabilitiesResponse/>"
        parts = []
        parts.append('<tt:Device><tt:XAddr>%s/onvif/device_service</tt:XAddr></tt:Device>' % self.base)
        if "Imaging" not in self.omit:
            parts.append('<tt:Imaging><tt:XAddr>%s/onvif/imaging_service</tt:XAddr></tt:Imaging>' % self.base)
        if "Media" not in self.omit:
            parts.append('<tt:Media><tt:XAddr>%s/onvif/media_service</tt:XAddr><tt:StreamingCapabilities>'
                         '<tt:RTPMulticast>false</tt:RTPMulticast><tt:RTP_TCP>true</tt:RTP_TCP>'
                         '<tt:RTP_RTSP_TCP>true</tt:RTP_RTSP_TCP></tt:StreamingCapabilities></tt:Media>' % self.base)
        if "PTZ" not in self.omit:
            parts.append('<tt:PTZ><tt:XAddr>%s/onvif/ptz_service</tt:XAddr></tt:PTZ>' % self.base)
        return "<tds:GetCapabilitiesResponse><tds:Capabilities>%s</tds:Capabilities></tds:GetCapabilitiesResponse>" % "".join(parts)

    def GetServices(self, op):
        items = []
        for ns, path in (("tds", "device_service"), ("trt", "media_service"), ("timg", "imaging_service"),
                         ("tptz", "ptz_service")):
            items.append("<tds:Service><tds:Namespace>%s</tds:Namespace><tds:XAddr>%s/onvif/%s</tds:XAddr>"
                         "<tds:Version><tt:Major>2</tt:Major><tt:Minor>0</tt:Minor></tds:Version></tds:Service>"
                         % (NS[ns], self.base, path))
        return "<tds:GetServicesResponse>%s</tds:GetServicesResponse>" % "".join(items)

    def GetHostname(self, op):
        return ("<tds:GetHostnameResponse><tds:HostnameInformation><tt:FromDHCP>false</tt:FromDHCP>"
                "<tt:Name>%s</tt:Name></tds:HostnameInformation></tds:GetHostnameResponse>" % self.x(self.cfg["hostname"]))

    def GetScopes(self, op):
        items = "".join("<tds:Scopes><tt:ScopeDef>Fixed</tt:ScopeDef><tt:ScopeItem>%s</tt:ScopeItem></tds:Scopes>"
                        % self.x(s) for s in self.cfg["scopes"])
        return "<tds:GetScopesResponse>%s</tds:GetScopesResponse>" % items

    def GetNetworkInterfaces(self, op):
        items = []
        for i in self.cfg["interfaces"]:
            info = "" if "Info" in self.omit else (
                "<tt:Info><tt:Name>%s</tt:Name><tt:HwAddress>%s</tt:HwAddress><tt:MTU>1500</tt:MTU></tt:Info>"
                % (self.x(i["token"]), self.x(i["mac"])))
            items.append('<tds:NetworkInterfaces token="%s"><tt:Enabled>true</tt:Enabled>%s</tds:NetworkInterfaces>'
                         % (self.x(i["token"]), info))
        return "<tds:GetNetworkInterfacesResponse>%s</tds:GetNetworkInterfacesResponse>" % "".join(items)

    def GetDeviceInformation(self, op):
        c = self.cfg
        return ("<tds:GetDeviceInformationResponse><tds:Manufacturer>%s</tds:Manufacturer><tds:Model>%s</tds:Model>"
                "<tds:FirmwareVersion>%s</tds:FirmwareVersion><tds:SerialNumber>%s</tds:SerialNumber>"
                "<tds:HardwareId>%s</tds:HardwareId></tds:GetDeviceInformationResponse>"
                % tuple(self.x(c[k]) for k in ("manufacturer", "model", "firmware", "serial", "hardware_id")))

    def GetSystemDateAndTime(self, op):
        t = time.gmtime()
        return ("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>Manual</tt:DateTimeType>"
                "<tt:DaylightSavings>false</tt:DaylightSavings><tt:TimeZone><tt:TZ>UTC0</tt:TZ></tt:TimeZone>"
                "<tt:UTCDateTime><tt:Time><tt:Hour>%d</tt:Hour><tt:Minute>%d</tt:Minute><tt:Second>%d</tt:Second></tt:Time>"
                "<tt:Date><tt:Year>%d</tt:Year><tt:Month>%d</tt:Month><tt:Day>%d</tt:Day></tt:Date></tt:UTCDateTime>"
                "</tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>"
                % (t.tm_hour, t.tm_min, t.tm_sec, t.tm_year, t.tm_mon, t.tm_mday))

    def SetSystemDateAndTime(self, op):
        return "<tds:SetSystemDateAndTimeResponse/>"

    def SetSystemFactoryDefault(self, op):
        return "<tds:SetSystemFactoryDefaultResponse/>"

    def SystemReboot(self, op):
        return "<tds:SystemRebootResponse><tds:Message>Rebooting in 30 seconds</tds:Message></tds:SystemRebootResponse>"

    def SendAuxiliaryCommand(self, op):
        if op.tag == "{%s}SendAuxiliaryCommand" % NS["tptz"]:
            return "<tptz:SendAuxiliaryCommandResponse><tptz:AuxiliaryResponse>ok</tptz:AuxiliaryResponse></tptz:SendAuxiliaryCommandResponse>"
        return "<tds:SendAuxiliaryCommandResponse><tds:AuxiliaryCommandResponse>ok</tds:AuxiliaryCommandResponse></tds:SendAuxiliaryCommandResponse>"

    def _profile(self, p, element):
        vsc = "" if not p.get("source") else (
            '<tt:VideoSourceConfiguration token="VSC_%s"><tt:Name>VSC</tt:Name><tt:UseCount>1</tt:UseCount>'
            '<tt:SourceToken>%s</tt:SourceToken><tt:Bounds x="0" y="0" width="640" height="512"/>'
            '</tt:VideoSourceConfiguration>' % (self.x(p["token"]), self.x(p["source"])))
        vec = ('<tt:VideoEncoderConfiguration token="VEC_%s"><tt:Name>VEC</tt:Name><tt:UseCount>1</tt:UseCount>'
               '<tt:Encoding>H264</tt:Encoding><tt:Resolution><tt:Width>640</tt:Width><tt:Height>512</tt:Height>'
               '</tt:Resolution><tt:Quality>5</tt:Quality><tt:RateControl><tt:FrameRateLimit>25</tt:FrameRateLimit>'
               '<tt:EncodingInterval>1</tt:EncodingInterval><tt:BitrateLimit>2048</tt:BitrateLimit></tt:RateControl>'
               '<tt:H264><tt:GovLength>50</tt:GovLength><tt:H264Profile>Main</tt:H264Profile></tt:H264>'
               '<tt:SessionTimeout>PT60S</tt:SessionTimeout></tt:VideoEncoderConfiguration>' % self.x(p["token"]))
        ptz = ('<tt:PTZConfiguration token="PTZ_1"><tt:Name>PTZ</tt:Name><tt:UseCount>1</tt:UseCount>'
               '<tt:NodeToken>Node_1</tt:NodeToken></tt:PTZConfiguration>')
        return ('<%s token="%s" fixed="true"><tt:Name>%s</tt:Name>%s%s%s</%s>'
                % (element, self.x(p["token"]), self.x(p["name"]), vsc, vec, ptz, element))

    def GetProfiles(self, op):
        if "Profiles" in self.omit:
            return "<trt:GetProfilesResponse/>"
        return "<trt:GetProfilesResponse>%s</trt:GetProfilesResponse>" % "".join(
            self._profile(p, "trt:Profiles") for p in self.cfg["profiles"])

    def GetProfile(self, op):
        token = op.findtext("{%s}ProfileToken" % NS["trt"])
        for p in self.cfg["profiles"]:
            if p["token"] == token:
                return "<trt:GetProfileResponse>%s</trt:GetProfileResponse>" % self._profile(p, "trt:Profile")
        raise SoapFault(True, "NoProfile", "no such profile")

    def GetStreamUri(self, op):
        token = op.findtext("{%s}ProfileToken" % NS["trt"])
        if token in self.cfg["stream_uri_fault_tokens"]:
            raise SoapFault(True, "NoProfile", "no such profile")
        host = self.base.split("//", 1)[1].split(":")[0]
        uri = (self.cfg.get("stream_uri_override") or self.cfg["stream_uris"].get(token)
               or "rtsp://%s:554/stream/%s" % (host, token))
        return ("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>%s</tt:Uri>"
                "<tt:InvalidAfterConnect>false</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false</tt:InvalidAfterReboot>"
                "<tt:Timeout>PT60S</tt:Timeout></trt:MediaUri></trt:GetStreamUriResponse>" % self.x(uri))

    def GetVideoEncoderConfigurationOptions(self, op):
        return "<trt:GetVideoEncoderConfigurationOptionsResponse><trt:Options/></trt:GetVideoEncoderConfigurationOptionsResponse>"

    def Move(self, op):
        return "<timg:MoveResponse/>"

    def Stop(self, op):
        if op.tag == "{%s}Stop" % NS["tptz"]:
            return "<tptz:StopResponse/>"
        return "<timg:StopResponse/>"

    def GetImagingSettings(self, op):
        focus = "" if "Focus" in self.omit else (
            "<tt:Focus><tt:AutoFocusMode>%s</tt:AutoFocusMode></tt:Focus>" % self.camera.focus_mode)
        return ("<timg:GetImagingSettingsResponse><timg:ImagingSettings><tt:Brightness>50</tt:Brightness>%s"
                "</timg:ImagingSettings></timg:GetImagingSettingsResponse>" % focus)

    def SetImagingSettings(self, op):
        mode = child_text(op, "timg:ImagingSettings/tt:Focus/tt:AutoFocusMode")
        if mode in ("AUTO", "MANUAL"):
            with self.camera.lock:
                self.camera.focus_mode = mode
        return "<timg:SetImagingSettingsResponse/>"

    def GetOptions(self, op):
        return ("<timg:GetOptionsResponse><timg:ImagingOptions><tt:Focus><tt:AutoFocusModes>AUTO</tt:AutoFocusModes>"
                "<tt:AutoFocusModes>MANUAL</tt:AutoFocusModes></tt:Focus></timg:ImagingOptions></timg:GetOptionsResponse>")

    def GetConfigurations(self, op):
        lim = self.cfg.get("ptz_limits")
        limits = ""
        if lim:
            limits = ('<tt:PanTiltLimits><tt:Range><tt:URI>http://www.onvif.org/ver10/tptz/PanTiltSpaces/PositionGenericSpace</tt:URI>'
                      '<tt:XRange><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:XRange><tt:YRange><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max>'
                      '</tt:YRange></tt:Range></tt:PanTiltLimits><tt:ZoomLimits><tt:Range>'
                      '<tt:URI>http://www.onvif.org/ver10/tptz/ZoomSpaces/PositionGenericSpace</tt:URI>'
                      '<tt:XRange><tt:Min>%s</tt:Min><tt:Max>%s</tt:Max></tt:XRange></tt:Range></tt:ZoomLimits>'
                      % (lim["pan"][0], lim["pan"][1], lim["tilt"][0], lim["tilt"][1], lim["zoom"][0], lim["zoom"][1]))
        return ('<tptz:GetConfigurationsResponse><tptz:PTZConfiguration token="PTZ_1"><tt:Name>PTZ</tt:Name>'
                '<tt:UseCount>1</tt:UseCount><tt:NodeToken>Node_1</tt:NodeToken>%s</tptz:PTZConfiguration>'
                '</tptz:GetConfigurationsResponse>' % limits)

    def GetNodes(self, op):
        return ('<tptz:GetNodesResponse><tptz:PTZNode token="Node_1"><tt:Name>Head</tt:Name>'
                '<tt:SupportedPTZSpaces/><tt:MaximumNumberOfPresets>256</tt:MaximumNumberOfPresets>'
                '<tt:HomeSupported>true</tt:HomeSupported></tptz:PTZNode></tptz:GetNodesResponse>')

    def GetPresets(self, op):
        items = []
        with self.camera.lock:
            presets = [dict(p) for p in self.camera.presets]
        for p in presets:
            name = "" if p.get("name") is None else "<tt:Name>%s</tt:Name>" % self.x(p["name"])
            token = "" if p.get("token") is None else ' token="%s"' % self.x(p["token"])
            items.append("<tptz:Preset%s>%s</tptz:Preset>" % (token, name))
        return "<tptz:GetPresetsResponse>%s</tptz:GetPresetsResponse>" % "".join(items)

    def SetPreset(self, op):
        name = child_text(op, "tptz:PresetName")
        token = child_text(op, "tptz:PresetToken")
        with self.camera.lock:
            presets = self.camera.presets
            found = [p for p in presets if token is not None and p.get("token") == token]
            if found:
                if name is not None:
                    found[0]["name"] = name
            else:
                # A token the camera does not hold names the new preset, as some cameras allow.
                if len(presets) >= CameraState.MAX_PRESETS:
                    raise SoapFault(False, "TooManyPresets", "no room for another preset")
                if token is None:
                    used = {p.get("token") for p in presets}
                    n = 1
                    while str(n) in used:
                        n += 1
                    token = str(n)
                presets.append({"token": token, "name": name or ""})
        return "<tptz:SetPresetResponse><tptz:PresetToken>%s</tptz:PresetToken></tptz:SetPresetResponse>" % self.x(token)

    def RemovePreset(self, op):
        token = child_text(op, "tptz:PresetToken")
        with self.camera.lock:
            kept = [p for p in self.camera.presets if p.get("token") != token]
            if token is None or len(kept) == len(self.camera.presets):
                raise SoapFault(True, "NoToken", "no preset with this token")
            self.camera.presets = kept
        return "<tptz:RemovePresetResponse/>"

    def GotoPreset(self, op):
        return "<tptz:GotoPresetResponse/>"

    def ContinuousMove(self, op):
        return "<tptz:ContinuousMoveResponse/>"

    def SetHomePosition(self, op):
        return "<tptz:SetHomePositionResponse/>"

    def GotoHomePosition(self, op):
        return "<tptz:GotoHomePositionResponse/>"


class SoapFault(Exception):
    def __init__(self, sender, subcode, text):
        super().__init__(text)
        self.sender, self.subcode, self.text = sender, subcode, text


# Operations a client may call before it knows the device's clock (ONVIF Core: pre-auth).
NO_AUTH = {"GetSystemDateAndTime"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OnvifSim/1.0"

    def log_message(self, *args):
        pass

    def do_POST(self):
        state = self.server.state
        length = int(self.headers.get("Content-Length") or 0)
        data = self.rfile.read(length) if length > 0 else b""
        try:
            root = ET.fromstring(data)
            env_ns, op = soap_body_op(root)
        except ET.ParseError:
            root, env_ns, op = None, None, None
        name = local(op.tag) if op is not None else "invalid"
        state.begin(name)
        self.flight = name
        try:
            self.answer(state, data, root, env_ns, op)
        finally:
            self.land()

    def land(self):
        """Ends this request's flight before the client can see any answer, so a request the
        client sends after the answer never counts as overlapping it."""
        if getattr(self, "flight", None) is not None:
            self.server.state.end(self.flight)
            self.flight = None

    def answer(self, state, data, root, env_ns, op):
        cfg = state.config()
        if env_ns and cfg.get("answer_soap11"):
            env_ns = NS["s11"]  # answer as a SOAP 1.1 device would
        name = local(op.tag) if op is not None else "invalid"
        prefix = ""
        if op is not None:
            for p in ("tds", "trt", "timg", "tptz"):
                if op.tag.startswith("{%s}" % NS[p]):
                    prefix = p + "-"
        state.record(prefix + name, data)
        if op is None:
            return self.reply(400, fault(NS["s12"], True, "WellFormed", "not a SOAP message"))
        action = cfg["faults"].get(name) or cfg["faults"].get(prefix + name)
        self.trickle = None
        if action:
            if action.startswith("trickle:"):
                self.trickle = float(action.split(":", 1)[1])
            elif action.startswith("delay:"):
                time.sleep(float(action.split(":", 1)[1]))
            elif action == "close":
                self.land()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            elif action == "http401":
                return self.reply(401, b"", "text/plain", {"WWW-Authenticate": 'Digest realm="onvif", nonce="x"'})
            elif action == "http500":
                return self.reply(500, b"internal error", "text/plain")
            elif action == "garbage":
                return self.reply(200, b"<env:Envelope xmlns:env='" + env_ns.encode() + b"'><env:Body><unclosed")
            elif action == "empty":
                return self.reply(200, envelope(env_ns, ""))
            elif action in ("sender", "receiver"):
                return self.reply(400 if action == "sender" else 500,
                                  fault(env_ns, action == "sender", "ActionFailed", "injected fault"))
        if cfg.get("require_auth", True) and name not in NO_AUTH and not check_digest(root, cfg):
            return self.reply(400, fault(env_ns, True, "NotAuthorized", "Sender not Authorized"))
        host = cfg.get("xaddr_host") or self.headers.get("Host") or "%s:%d" % self.server.server_address[:2]
        answers = Answers(cfg, "http://" + host, state.camera)
        handler = getattr(answers, name, None)
        if handler is None:
            return self.reply(500, fault(env_ns, False, "ActionNotSupported", "operation not supported"))
        try:
            body = handler(op)
        except SoapFault as f:
            return self.reply(400 if f.sender else 500, fault(env_ns, f.sender, f.subcode, f.text))
        self.reply(200, envelope(env_ns, body))

    def reply(self, status, body, ctype="application/soap+xml; charset=utf-8", extra=None):
        self.land()
        if getattr(self, "trickle", None) is not None:
            return self.reply_trickling(status, body, ctype)
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)


    def reply_trickling(self, status, body, ctype):
        """Sends the whole answer, status line and headers included, one byte per interval, as a
        peer that keeps a connection busy without ever going idle."""
        head = ("HTTP/1.1 %d %s\r\nServer: %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n"
                % (status, self.responses.get(status, ("",))[0], self.server_version, ctype, len(body)))
        data = head.encode() + body
        self.close_connection = True
        try:
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                time.sleep(self.trickle)
        except OSError:
            pass  # the client gave up


class HttpServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def probe_matches(cfg, relates_to, default_xaddr):
    """The ProbeMatches datagrams for one probe, as configured."""
    answers = cfg.get("discovery_answers")
    if answers is None:
        answers = [{"xaddrs": default_xaddr, "scopes": " ".join(cfg["scopes"])}]
    out = []
    for a in answers:
        if "raw" in a:
            # An answer exactly as some firmware writes it, not necessarily well-formed.
            out.append((a["raw"].replace("{relates_to}", relates_to or "").encode(), float(a.get("delay", 0))))
            continue
        epr = a.get("epr") or "urn:uuid:" + str(uuid.uuid5(uuid.NAMESPACE_URL, a.get("xaddrs", "")))
        if a.get("no_match"):
            body = "<d:ProbeMatches/>"
        else:
            body = ("<d:ProbeMatches><d:ProbeMatch><a:EndpointReference><a:Address>%s</a:Address></a:EndpointReference>"
                    "<d:Types>dn:NetworkVideoTransmitter tds:Device</d:Types><d:Scopes>%s</d:Scopes>"
                    "<d:XAddrs>%s</d:XAddrs><d:MetadataVersion>1</d:MetadataVersion></d:ProbeMatch></d:ProbeMatches>"
                    % (escape(epr), escape(a.get("scopes", "")), escape(a.get("xaddrs", ""))))
        msg = ('<?xml version="1.0" encoding="UTF-8"?><s:Envelope xmlns:s="%s" xmlns:a="%s" xmlns:d="%s" '
               'xmlns:dn="http://www.onvif.org/ver10/network/wsdl" xmlns:tds="%s"><s:Header>'
               '<a:MessageID>urn:uuid:%s</a:MessageID><a:RelatesTo>%s</a:RelatesTo>'
               '<a:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</a:To>'
               '<a:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches</a:Action></s:Header>'
               '<s:Body>%s</s:Body></s:Envelope>'
               % (NS["s12"], NS["wsa"], NS["wsd"], NS["tds"], uuid.uuid4(), escape(relates_to or ""), body))
        out.append((msg.encode(), float(a.get("delay", 0))))
    return out


def discovery_socket(bind_addr):
    """The WS-Discovery socket, bound and in the multicast group before anyone is told the
    simulator is ready, so that no probe sent after "HTTP_PORT" can go unheard."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("", 3702))
    iface = socket.inet_aton(bind_addr if bind_addr not in ("", "0.0.0.0") else "0.0.0.0")
    sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, socket.inet_aton("239.255.255.250") + iface)
    return sock


def discovery_loop(sock, state, http_port, bind_addr):
    # ProbeMatches leave from the camera's own address, so that several simulated cameras
    # sharing one namespace (and port 3702) are told apart by their senders.
    reply = sock
    if bind_addr not in ("", "0.0.0.0"):
        reply = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        reply.bind((bind_addr, 0))
    while True:
        data, peer = sock.recvfrom(65536)
        cfg = state.config()
        name = "invalid"
        relates = None
        try:
            root = ET.fromstring(data)
            _, op = soap_body_op(root)
            if op is not None:
                name = local(op.tag)
            relates = root.findtext(".//{%s}MessageID" % NS["wsa"])
        except ET.ParseError:
            pass
        state.record("udp-" + name, data)
        if name != "Probe":
            continue
        default_xaddr = "http://%s:%d/onvif/device_service" % (bind_addr, http_port)
        for msg, delay in probe_matches(cfg, relates, default_xaddr):
            if delay:
                time.sleep(delay)
            reply.sendto(msg, peer)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--record", required=True, help="folder for the recorded requests")
    ap.add_argument("--config", help="JSON file with answer settings, re-read on every request")
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--http-port", type=int, default=0)
    ap.add_argument("--discovery", action="store_true", help="answer WS-Discovery probes on UDP 3702")
    ap.add_argument("--camera-name", help="the camera's name scope (blanks sent as %%20)")
    ap.add_argument("--cmd-server-port", type=int, help="the camera's CmdServerPort scope")
    ap.add_argument("--rtsp", help="RTSP server beside the camera, rtsp://HOST:PORT: main stream "
                                   "/mainstream, sub stream /substream")
    args = ap.parse_args()
    scopes = DEFAULTS["scopes"]
    if args.camera_name is not None:
        scopes[:] = [x for x in scopes if not x.startswith(SCOPE + "name/")]
        scopes.append(SCOPE + "name/" + args.camera_name.replace(" ", "%20"))
    if args.cmd_server_port is not None:
        scopes[:] = [x for x in scopes if not x.startswith(SCOPE + "CmdServerPort/")]
        scopes.append(SCOPE + "CmdServerPort/%d" % args.cmd_server_port)
    if args.rtsp:
        base = args.rtsp.rstrip("/")
        DEFAULTS["stream_uris"] = {"Profile_1": base + "/mainstream", "Profile_2": base + "/substream"}
    os.makedirs(args.record, exist_ok=True)
    state = State(args.record, args.config)
    server = HttpServer((args.bind, args.http_port), Handler)
    server.state = state
    port = server.server_address[1]
    if args.discovery:
        sock = discovery_socket(args.bind)
        threading.Thread(target=discovery_loop, args=(sock, state, port, args.bind), daemon=True).start()
    print("HTTP_PORT %d" % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
