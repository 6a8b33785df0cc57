"""The simulator's encoders checked against the byte examples of the wire formats."""
import asyncio
import json
import os
import struct
import tempfile
import unittest

from camsim import command_link, faults, records, request_frame, search_frame, transfer_frame
from camsim.data_link import pattern
from camsim.recorder import Recorder


class RequestFrameTest(unittest.TestCase):
    def test_byte_examples(self):
        cases = [
            # (code, payload, expected bytes)
            (0x80000103, b"", bytes.fromhex("FF000000030100 80 00FF".replace(" ", ""))),
            (0, b"", bytes.fromhex("FF0000000000000000FF")),
            (10004, b"\x03", bytes.fromhex("FF000100142700000303FF")),
            (0x80000005, b"\x01\x02\xFF", bytes.fromhex("FF0003000500008001 02FF 02FF".replace(" ", ""))),
        ]
        for code, payload, expected in cases:
            with self.subTest(code=code):
                self.assertEqual(request_frame.build(code, payload), expected)

    def test_largest_payload(self):
        self.assertEqual(len(request_frame.build(1, bytes(0xFC00))), 64522)

    def test_segmented_stream_of_64501_bytes(self):
        data = pattern(64501)
        stream = request_frame.build_large(20005, data)
        self.assertEqual(len(stream), 64581)
        scanner = request_frame.FrameScanner()
        frames = [request_frame.parse(f) for kind, f in scanner.feed(stream) if kind == "frame"]
        self.assertEqual([f["length"] for f in frames], [2, 10, 64502, 3, 2, 2])
        self.assertEqual(struct.unpack_from("<HHIH", frames[1]["payload"]), (1, 2, 64501, 0))
        self.assertEqual([struct.unpack_from("<H", f["payload"])[0] for f in frames],
                         [0, 1, 2, 3, 0xFF00, 0xFF01])
        self.assertEqual(b"".join(f["payload"][2:] for f in frames[2:4]), data)
        # a part's checksum covers its data only
        self.assertFalse(frames[3]["sum_ok"])

    def test_scanner_with_a_split_at_every_byte(self):
        stream = b"\x01\x02" + request_frame.build(7, b"\x01") + request_frame.build(8)
        scanner = request_frame.FrameScanner()
        items = []
        for i in range(len(stream)):
            items += scanner.feed(stream[i:i + 1])
        self.assertEqual([k for k, _ in items], ["garbage", "garbage", "frame", "frame"])
        self.assertEqual(request_frame.parse(items[3][1])["code"], 8)


class DeviceRecordTest(unittest.TestCase):
    def test_layout_offsets(self):
        from camsim import device_records
        rec = device_records.device_info(caps=0x80, dev_type=7, raw_fps=30)
        self.assertEqual(len(rec), 1704)
        self.assertEqual(struct.unpack_from("<HH", rec, 8), (4321, 4322))
        self.assertEqual(rec[12:19], b"SN-0-00")
        self.assertEqual(struct.unpack_from("<H", rec, 178)[0], 7)
        self.assertEqual(struct.unpack_from("<I", rec, 1040 + 16)[0], 30)
        self.assertEqual(struct.unpack_from("<I", rec, 1680)[0], 0x80)
        self.assertEqual(rec[1640:1644], bytes([198, 51, 100, 10]))
        self.assertEqual(rec[744 + 48:744 + 49], b"v")
        self.assertEqual(len(device_records.sized(rec, 1703)), 1703)
        self.assertEqual(len(device_records.sized(rec, 1705)), 1705)

    def test_video_rate_option(self):
        from camsim import device_records
        # The fixture's test value unless the stream's real rate is given.
        self.assertEqual(struct.unpack_from("<I", device_records.device_info(), 744 + 32)[0], 108)
        over, size = device_records.parse_option("rawFps=25,videoFps=15")
        rec = device_records.device_info(**over)
        self.assertEqual(size, 1704)
        self.assertEqual(struct.unpack_from("<I", rec, 744 + 32)[0], 15)
        self.assertEqual(struct.unpack_from("<I", rec, 824 + 32)[0], 15)
        self.assertEqual(struct.unpack_from("<I", rec, 1040 + 16)[0], 25)


class TransferFrameTest(unittest.TestCase):
    def test_header_bytes(self):
        h = transfer_frame.header(0x100F, 60, 16, 1, 1, 0)
        self.assertEqual(len(h), 44)
        self.assertEqual(h[:4], b"QJDF")
        self.assertEqual(h[16:24], bytes.fromhex("2C0000003C000000"))

    def test_cut_raw_frame(self):
        message = pattern(640 * 480 * 2)
        frames = transfer_frame.cut(1, message)
        self.assertTrue(all(len(f) <= 2048 for f in frames))
        self.assertEqual(len(frames), -(-len(message) // 2004))
        rebuilt = bytearray(len(message))
        for f in frames:
            h = transfer_frame.parse_header(f)
            self.assertEqual((h["total"], h["message_size"], h["header_size"]), (len(frames), len(message), 44))
            rebuilt[h["offset"]:h["offset"] + h["frame_size"] - 44] = f[44:]
        self.assertEqual(bytes(rebuilt), message)

    def test_crc16_xmodem(self):
        self.assertEqual(transfer_frame.crc16(b"123456789"), 0x31C3)


class SearchFrameTest(unittest.TestCase):
    def test_request(self):
        self.assertEqual(search_frame.REQUEST, b"BVRQ" + bytes.fromhex("00000C0000000000"))

    def test_answers(self):
        answer = search_frame.build(b"\x01\x02\x03\x04")
        self.assertEqual(answer[10:12], b"\x0A\x00")
        bad_sum = answer[:10] + b"\x0B\x00" + answer[12:]
        long_claim = search_frame.build(pattern(288))
        cases = [
            (answer, True),
            (bad_sum, False),
            (long_claim[:-1], False),            # says 300 bytes, 299 arrived
            (search_frame.REQUEST, True),        # an empty answer
            (b"BVRX" + search_frame.REQUEST[4:], False),
        ]
        for data, expected in cases:
            with self.subTest(data=data[:12].hex()):
                self.assertEqual(search_frame.is_answer(data), expected)


class RecordsTest(unittest.TestCase):
    def test_sizes(self):
        self.assertEqual(len(records.alarm()), 24)
        self.assertEqual(len(records.point()), 60)
        self.assertEqual(len(records.line()), 84)
        self.assertEqual(len(records.image_info()), 260)

    def test_default_sized_block(self):
        block = records.realinfo_block([records.point()] * 10, [records.line()] * 10,
                                       [records.rect()] * 10, records.image_info())
        self.assertEqual(len(block), 2640)
        entries = [struct.unpack_from("<III", block, 16 + 12 * i) for i in range(4)]
        self.assertEqual(entries, [(0, 100, 600), (1, 700, 840), (2, 1540, 840), (3, 2380, 260)])
        self.assertEqual(struct.unpack_from("<IIII", block), (0x11112222, 2640, 1000, 7))

    def test_point_fields(self):
        p = records.point(x=10, y=20, emiss_x1000=950, dist_x10=50, temper=36.5)
        self.assertEqual(struct.unpack_from("<IHHHhIf", p), (1, 10, 20, 950, 0, 50, 36.5))
        self.assertEqual(struct.unpack_from("<I", p, 28)[0], 4)  # alarm type


class CommandLinkTest(unittest.TestCase):
    """Runs the command link on loopback and talks to it with plain asyncio streams."""

    def run_link(self, fault, requests):
        async def scenario():
            with tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "rec.jsonl")
                recorder = Recorder(path)
                link = command_link.CommandLink(recorder, fault)
                server = await asyncio.start_server(link.handle, "127.0.0.1", 0)
                port = server.sockets[0].getsockname()[1]
                reader, writer = await asyncio.open_connection("127.0.0.1", port)
                writer.write(b"".join(requests))
                await writer.drain()
                received = b""
                try:
                    while len(received) < 48:
                        chunk = await asyncio.wait_for(reader.read(4096), 0.5)
                        if not chunk:
                            break
                        received += chunk
                except (asyncio.TimeoutError, ConnectionError):
                    pass  # no answer, or the link dropped the connection
                writer.close()
                server.close()
                await server.wait_closed()
                recorder.close()
                with open(path, encoding="utf-8") as f:
                    lines = [json.loads(line) for line in f]
                return received, lines
        return asyncio.run(scenario())

    def test_ack_and_record(self):
        request = request_frame.build(0x8000000F)
        received, lines = self.run_link("none", [request])
        self.assertEqual(transfer_frame.parse_header(received)["code"], 0x100F)
        self.assertEqual(received[44:48], bytes(4))
        recorded = [entry for entry in lines if entry["kind"] == "request"]
        self.assertEqual(bytes.fromhex(recorded[0]["hex"]), request)

    def test_silence(self):
        received, lines = self.run_link("silence", [request_frame.build(0x8000000F)])
        self.assertEqual(received, b"")
        self.assertEqual(sum(entry["kind"] == "request" for entry in lines), 1)

    def test_accept_close(self):
        received, lines = self.run_link("accept-close", [request_frame.build(0x8000000F)])
        self.assertEqual(received, b"")
        self.assertEqual([entry["kind"] for entry in lines], ["connect", "disconnect"])

    def test_hostile_headers_are_well_formed_bytes(self):
        for h in faults.hostile_headers(1):
            self.assertGreaterEqual(len(h), 44)


if __name__ == "__main__":
    unittest.main()


class MoFrameTest(unittest.TestCase):
    def test_message_of_2561_bytes(self):
        from camsim import mo_frame
        frames = mo_frame.fragments(4, 7, pattern(2561))
        self.assertEqual([len(f) for f in frames], [18, 1290, 1290, 11])
        self.assertEqual(frames[0][:10], bytes.fromhex("FF04 1200 0700 0000 0400".replace(" ", "")))
        self.assertEqual(frames[0][14], 0xFF)
        last = frames[3]
        self.assertEqual(last[:8], bytes.fromhex("FF040B0007000300"))
        self.assertEqual(last[8], pattern(2561)[2560])
        self.assertEqual(last[9], last[8])  # the sum of one byte
        self.assertEqual(last[10], 0xFF)
