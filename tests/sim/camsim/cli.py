"""Command line of the camera simulator.

  python3 -m camsim [--port 0] [--record FILE] [--fault MODE] [--reply REQ=REPLY:SIZE]...
                    [--push CODE:SIZE[:COUNT]]... [--max-frame 2048] [--reply-hex REQ=REPLY:HEX]...
                    [--heartbeat answer|silent|N] [--device-info caps=..,devType=..,rawFps=..,rawWidth=..,rawHeight=..,rs485Address=..,videoFps=..,size=..]
                    [--flood-device-info COUNT|forever] [--close-on CODE]... [--firmware-info ones|untagged]
                    [--dsp-config distinct|celsius|fahrenheit|kelvin] [--flood-records COUNT] [--config-store]
                    [--measure-port 0 [--mo-push CH:SIZE[:COUNT]]... [--mo-block S,L,R] [--mo-mts COUNT:SIZE]]
                    [--search-adapter ADDR [--search-payload HEX]]
                    [--channel-search ADDR [--channel-search-answer good|badsum|tag116]...]
                    [--device-search ADDR [--device-search-answer KEY=VALUE,...]]
                    [--raw-search IFACE [--raw-search-answer KEY=VALUE,...]]
                    [--data-size KIND:SIZE]... [--data-frames N] [--data-jpeg FILE] [--data-silent-after N]
                    [--upgrade connect|never]
                    [--collect-firmware DIR] [--maintenance] [--upgrade-status 0|-3|none]

Prints "camsim command port N" once listening (N is the real port when 0 was asked),
"camsim measure port N" for the measurement connection and "camsim search ready" once
the LAN search responder is listening ("camsim device search ready" for the device search,
"camsim raw search ready" for the raw-Ethernet search).
"""
import argparse
import asyncio
import os
import signal
import sys

from . import (channel_search, command_link, config_records, config_store, data_link, device_records,
               device_search, faults, measure_link, raw_search, search_link, udp_stream)
from . import firmware_collect, mo_udp, mts_files, ptz_head
from . import maintenance, remote_config_store
from . import customer_housing
from . import net_osd_store
from . import periphery_store
from .data_link import pattern
from .recorder import Recorder


def number(text):
    return int(text, 0)


def reply_option(text):
    request, rest = text.split("=", 1)
    code, size = rest.split(":", 1)
    return number(request), (number(code), pattern(number(size)))


def reply_hex_option(text):
    request, rest = text.split("=", 1)
    code, data = rest.split(":", 1)
    return number(request), (number(code), bytes.fromhex(data))


def flood_option(text):
    return -1 if text == "forever" else number(text)


def push_option(text):
    fields = text.split(":")
    return number(fields[0]), number(fields[1]), number(fields[2]) if len(fields) > 2 else 1


def parse_args(argv):
    p = argparse.ArgumentParser(prog="camsim", description="Camera simulator for the protocol tests")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0, help="command port; 0 picks a free one")
    p.add_argument("--no-command", action="store_true", help="no command port")
    p.add_argument("--record", help="append every received frame to this JSON-lines file")
    p.add_argument("--fault", choices=faults.MODES, default="none")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--slow-delay", type=float, default=0.01)
    p.add_argument("--max-frame", type=int, default=2048, help="largest transfer frame written")
    p.add_argument("--reply", action="append", type=reply_option, default=[],
                   help="answer request REQ with reply code REPLY and SIZE pattern bytes")
    p.add_argument("--reply-hex", action="append", type=reply_hex_option, default=[],
                   help="answer request REQ with reply code REPLY carrying the HEX bytes")
    p.add_argument("--heartbeat", default="answer",
                   help="answer: every heart-beat gets 0x1102; silent: none; N: only the N-th per connection")
    p.add_argument("--device-info", default=None,
                   help="answer COMMAND_GET_DEVICE_INFO with the fixture record (caps, devType, rawFps, videoFps, size)")
    p.add_argument("--device-info-delay", type=float, default=0.0,
                   help="seconds the first device record of each connection is held back (a camera slow "
                        "to answer; requests after it wait too)")
    p.add_argument("--flood-device-info", type=flood_option, default=0,
                   help="on connect, push COUNT device records alternating between two variants "
                        "(forever: until the client closes the connection)")
    p.add_argument("--close-on", action="append", type=number, default=[],
                   help="close the connection after recording a request of this code (a camera reboot)")
    p.add_argument("--firmware-info", choices=("ones", "untagged"), default=None,
                   help="answer COMMAND_GET_FIRMWARE_INFO with the fixture firmware record (tagged or not)")
    p.add_argument("--dsp-config", choices=("distinct", "celsius", "fahrenheit", "kelvin"), default=None,
                   help="answer the DSP configuration request with a record of distinct bytes"
                        " (with the named temperature unit)")
    p.add_argument("--config-store", action="store_true",
                   help="keep the camera's configuration: settings requests change what the device record, the "
                        "image record and the real-time packets report (see camsim/config_store.py)")
    p.add_argument("--remote-config", action="store_true",
                   help="answer the remote configuration dialog's reads and keep its DSP writes "
                        "(see camsim/remote_config_store.py; implies the configuration store)")
    p.add_argument("--event-io", default="0", help="IO word of the event record of --remote-config")
    p.add_argument("--onvif-alarm", type=int, default=0, help="ONVIF alarm word of --remote-config")
    p.add_argument("--dsp-image-mode", type=int, default=None,
                   help="with --remote-config, the image mode (0-3) the DSP record starts with")
    p.add_argument("--event-areas", default=None,
                   help="with --remote-config, the event record's areas and flags: JSON or @FILE "
                        "(see camsim/event_areas.py)")
    p.add_argument("--net-config", default=None,
                   help="with --remote-config, the JSON network text the camera starts with: JSON or @FILE "
                        "(see camsim/net_osd_store.py)")
    p.add_argument("--flood-config", type=int, default=0,
                   help="with --remote-config, push COUNT device and COUNT DSP records after each DSP read")
    p.add_argument("--flood-records", type=int, default=0,
                   help="on connect, push COUNT device and COUNT firmware records, interleaved")
    p.add_argument("--push", action="append", type=push_option, default=[],
                   help="on connect, send COUNT messages of CODE with SIZE pattern bytes")
    p.add_argument("--push-block", default=None,
                   help="SPOTS,LINES,RECTS: on connect, send a real-time block (reply code 4)")
    p.add_argument("--measure-port", type=int, default=None,
                   help="serve the measurement connection of older cameras on this port (0: free one)")
    p.add_argument("--mo-push", action="append", type=push_option, default=[],
                   help="on a measurement connection, send COUNT messages of SIZE pattern bytes on channel CODE")
    p.add_argument("--mo-block", default=None,
                   help="SPOTS,LINES,RECTS: also send a real-time block with these counts on channel 4")
    p.add_argument("--mo-udp-port", type=int, default=None,
                   help="send the measurement stream of older cameras to this UDP port of the client")
    p.add_argument("--mo-udp-plan", default="block:100",
                   help="what the stream carries, in order (see camsim/mo_udp.py)")
    p.add_argument("--mo-udp-repeat", action="store_true", help="repeat the plan until the client disconnects")
    p.add_argument("--mo-udp-limit", type=int, default=None, help="datagrams sent per connection at most")
    p.add_argument("--mo-udp-objects", default="2,1,1", help="SPOTS,LINES,RECTS of the measurement replies")
    p.add_argument("--mo-udp-image", default="32,24", help="W,H of the camera image")
    p.add_argument("--mo-mts-dir", default=None, help="write every MTS chunk sent as chunk-N.bin here")
    p.add_argument("--mo-mts", type=mts_files.parse_option, default=None,
                   help="COUNT:SIZE: answer the MTS transfer request with COUNT chunks of SIZE bytes")
    p.add_argument("--collect-firmware", default=None,
                   help="append the bytes of the command connection that form no frame to DIR/firmware-N.bin")
    p.add_argument("--mo-close-once", type=number, default=None,
                   help="close the first measurement connection after a request of this code")
    p.add_argument("--data-size", action="append", default=[],
                   help="KIND:SIZE: message size of a data link kind (0 temperature, 1 raw, 2 JPEG)")
    p.add_argument("--data-frames", type=int, default=None, help="messages per data stream (default: until closed)")
    p.add_argument("--data-jpeg", default=None,
                   help="FILE: every message of the JPEG link is this JPEG picture (default: patterned bytes)")
    p.add_argument("--data-silent-after", type=int, default=None,
                   help="the first data-server link falls silent after N messages")
    p.add_argument("--data-udp-pace", type=int, default=16, help="datagrams between short pauses")
    p.add_argument("--data-connect-delay", type=float, default=0.0,
                   help="seconds before the camera connects back or starts sending")
    p.add_argument("--upgrade", choices=("connect", "never"), default="connect",
                   help="whether the camera connects to the announced upgrade server")
    p.add_argument("--search-adapter", help="answer LAN searches on this adapter address")
    p.add_argument("--search-port", type=int, default=20008)
    p.add_argument("--channel-search", metavar="ADDR",
                   help="answer the channel library's LAN search (probe on 20007) on this adapter address")
    p.add_argument("--channel-search-answer", action="append", default=[],
                   choices=("good", "badsum", "tag116"), help="answers sent per probe, in order")
    p.add_argument("--search-payload", default=None, help="hex payload of the search answer")
    p.add_argument("--device-search", metavar="ADDR",
                   help="answer the device-management search (requests on 20007) on this adapter address")
    p.add_argument("--device-search-answer", default="", help="KEY=VALUE,... of the answer (see device_search.py)")
    p.add_argument("--raw-search", metavar="IFACE",
                   help="answer the raw-Ethernet search and the MAC commands on this interface")
    p.add_argument("--raw-search-answer", default="", help="KEY=VALUE,... of the camera (see raw_search.py)")
    udp_stream.add_arguments(p)
    ptz_head.add_arguments(p)
    customer_housing.add_arguments(p)
    maintenance.add_arguments(p)
    return p.parse_args(argv)


async def watch_parent(stop):
    """Ends the simulator when the test that started it is gone (a test that crashed or
    was halted by a sanitizer never stops it, and its open output would hold ctest)."""
    parent = os.getppid()
    while os.getppid() == parent:
        await asyncio.sleep(0.2)
    stop.set()


async def run(args):
    recorder = Recorder(args.record)
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    watcher = asyncio.create_task(watch_parent(stop))
    server = None
    if not args.no_command:
        info = None
        if args.device_info is not None:
            over, size = device_records.parse_option(args.device_info)
            info = device_records.sized(device_records.device_info(**over), size)
        sizes = {int(k, 0): int(v, 0) for k, v in (item.split(":", 1) for item in args.data_size)}
        jpeg = None
        if args.data_jpeg:
            with open(args.data_jpeg, "rb") as f:
                jpeg = f.read()
        data = data_link.DataLinks(recorder, args.host, sizes, args.data_frames, args.data_silent_after,
                                   args.upgrade, args.data_udp_pace, args.max_frame,
                                   args.data_connect_delay, jpeg)
        replies = config_records.replies(args.firmware_info, args.dsp_config)
        replies.update(dict(args.reply + args.reply_hex))
        store = None
        if args.config_store:
            store = config_store.ConfigStore(device_records.parse_option(args.device_info)[0])
        if args.remote_config:
            store = remote_config_store.RemoteConfigStore(
                store or config_store.ConfigStore(device_records.parse_option(args.device_info)[0]),
                int(args.event_io, 0), args.onvif_alarm, args.flood_config,
                remote_config_store.event_areas.parse(args.event_areas) if args.event_areas else None,
                args.dsp_image_mode)
            store = net_osd_store.NetOsdStore(
                store, net_osd_store.parse_net_config(args.net_config) if args.net_config is not None else None)
            store = periphery_store.PeripheryStore(store)
        if args.maintenance:
            store = maintenance.MaintenanceStore(
                store or config_store.ConfigStore(device_records.parse_option(args.device_info)[0]), recorder)
            args.close_on = list(args.close_on) + [maintenance.REBOOT]
        data.upgrade_status = maintenance.status_option(args.upgrade_status)
        stream = udp_stream.UdpStream(recorder, args)
        stream.store = store
        link = command_link.CommandLink(recorder, args.fault, replies, args.push,
                                        args.max_frame, args.seed, args.slow_delay,
                                        tuple(int(n) for n in args.push_block.split(",")) if args.push_block else None,
                                        args.heartbeat, info, args.flood_device_info, args.close_on,
                                        config_records.record_flood(args.flood_records), data,
                                        stream, ptz_head.from_args(recorder, args), store)
        link.customer = customer_housing.from_args(recorder, args)
        link.device_info_delay = args.device_info_delay
        if args.collect_firmware:
            link.firmware = firmware_collect.FirmwareCollector(args.collect_firmware)
        server = await asyncio.start_server(link.handle, args.host, args.port)
        port = server.sockets[0].getsockname()[1]
        print(f"camsim command port {port}", flush=True)
    measure = None
    if args.measure_port is not None:
        block = tuple(int(n) for n in args.mo_block.split(",")) if args.mo_block else None
        udp = None
        if args.mo_udp_port is not None:
            udp = mo_udp.UdpPlan(recorder, args.mo_udp_port, mo_udp.parse_plan(args.mo_udp_plan),
                                 tuple(int(n) for n in args.mo_udp_objects.split(",")),
                                 tuple(int(n) for n in args.mo_udp_image.split(",")), args.mo_mts_dir,
                                 args.mo_udp_limit, args.mo_udp_repeat)
        link = measure_link.MeasureLink(recorder, args.fault, args.mo_push, block, args.seed, udp,
                                        args.mo_close_once)
        if args.mo_mts:
            link.mts = mts_files.MtsFiles(recorder, *args.mo_mts, args.mo_mts_dir, args.mo_udp_port)
        measure = await asyncio.start_server(link.handle, args.host, args.measure_port)
        print(f"camsim measure port {measure.sockets[0].getsockname()[1]}", flush=True)
    transport = None
    if args.search_adapter:
        payload = bytes.fromhex(args.search_payload) if args.search_payload is not None else pattern(136)
        transport = await search_link.start(recorder, args.search_adapter, payload, args.search_port)
        print("camsim search ready", flush=True)
    channel_transport = None
    if args.channel_search:
        channel_transport = await channel_search.start(recorder, args.channel_search,
                                                       args.channel_search_answer or ["good"])
        print("camsim channel search ready", flush=True)
    device_transport = None
    if args.device_search:
        device_transport = await device_search.start(recorder, args.device_search,
                                                     device_search.parse_options(args.device_search_answer))
        print("camsim device search ready", flush=True)
    raw_camera = None
    if args.raw_search:
        raw_camera = await raw_search.start(recorder, args.raw_search,
                                            device_search.parse_options(args.raw_search_answer))
        print("camsim raw search ready", flush=True)
    await stop.wait()
    watcher.cancel()
    if raw_camera:
        raw_camera.close()
    if device_transport:
        device_transport.close()
    if channel_transport:
        channel_transport.close()
    for srv in (server, measure):
        if srv:
            srv.close()
    if transport:
        transport.close()
    recorder.close()


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    asyncio.run(run(args))
