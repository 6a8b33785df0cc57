"""A customer's pan-tilt housing behind the camera's command port, and the camera's factory
test answers.

Housing: every request 0x80000035 carries the 64-byte record PTZ_INFO_t (little-endian;
int32 sub-command at 0, direction 4, action 8, preset 12, u8 pan and tilt speed 16 and 17,
int32 channel 24, u8 fan and heater set-points 28 and 29, int16 tilt, pan, zoom, focus
32..39, int32 zoom mode 40). Each is answered with the 20-byte record PTZ_CLIENT_RES_t:
int32 cmd (the sub-command), int32 ret (0), 12 data bytes:
  sub-command 13 action 3/4 channel 1..7   switches that auxiliary output on / off
  sub-command 13 action 5 channel 8        keeps the fan and heater set-points
  sub-command 14                           s8 PCB temperature, s8 fan, s8 heater (the set-points),
                                           then the seven auxiliary states (0/1)
  sub-command 15                           the four positions become the present position
  sub-commands 16, 17, 18                  present, minimum, maximum position (4 x int16)

Factory answers:
  0x80000031 write SD file   -> 0x1117 int32 result (--factory-sd: 0 written, 13 no card, 14 open failed)
  0x80000033 RS-232 write    -> 0x1119 int32 result (the byte count, or --factory-serial-result),
                                then 0x1118 with the bytes echoed as received serial data (none
                                when nothing was sent)
  0x80000034 RS-485 write    -> 0x111A, then the echo as 0x1120
  (the clock 0x80000015 and the restart 0x8000000C get the usual acknowledgements 0x1015, 0x100C)

The reply codes 0x1118-0x111A, 0x111C and 0x1120 are provisional: they are the ones the
client's code list marks so, chosen because nothing else uses them.

Options: --customer-housing turns the housing and the factory answers on;
--housing-aux S,S,S,S,S,S,S the start states of the outputs; --housing-temps PCB,FAN,HEATER;
--housing-flood N sends N further answers to sub-command 14 after each housing answer.
"""
import struct

KOREAN_DAMBIRA, REPLY_HOUSING = 0x80000035, 0x111C
WRITE_FILE_TO_SD, REPLY_SD = 0x80000031, 0x1117
WRITE_RS232, REPLY_RS232, DATA_RS232 = 0x80000033, 0x1119, 0x1118
WRITE_RS485, REPLY_RS485, DATA_RS485 = 0x80000034, 0x111A, 0x1120
RECORD = 64
ANSWER = 20


def parse_request(payload):
    """The fields of a PTZ_INFO_t, or None when it is not 64 bytes."""
    if len(payload) != RECORD:
        return None
    sub, direction, action, preset = struct.unpack_from("<iiii", payload, 0)
    channel, = struct.unpack_from("<i", payload, 24)
    positions = struct.unpack_from("<hhhh", payload, 32)
    zoom_mode, = struct.unpack_from("<i", payload, 40)
    return {"sub": sub, "direction": direction, "action": action, "preset": preset,
            "pan_speed": payload[16], "tilt_speed": payload[17], "channel": channel,
            "fan": payload[28], "heater": payload[29], "positions": positions, "zoom_mode": zoom_mode}


def answer(cmd, ret=0, data=b""):
    return struct.pack("<ii", cmd, ret) + (bytes(data) + bytes(12))[:12]


class CustomerHousing:
    def __init__(self, recorder, aux=(1, 0, 1, 0, 1, 0, 1), temps=(35, 30, 10), sd_result=0,
                 serial_result=None, flood=0):
        self.recorder = recorder
        self.aux = list(aux)
        self.pcb, self.fan, self.heater = temps
        self.present = (0, 0, 0, 0)
        self.minimum = (-0x5A, -0xB4, 0, 0)
        self.maximum = (0x5A, 0xB4, 0x4000, 0x1000)
        self.sd_result = sd_result
        self.serial_result = serial_result
        self.flood = flood

    def housing_answer(self, f):
        sub = f["sub"]
        if sub == 13 and 1 <= f["channel"] <= 7 and f["action"] in (3, 4):
            self.aux[f["channel"] - 1] = 1 if f["action"] == 3 else 0
        elif sub == 13 and f["channel"] == 8 and f["action"] == 5:
            self.fan, self.heater = f["fan"], f["heater"]
        elif sub == 15:
            self.present = f["positions"]
        if sub == 14:
            return answer(14, 0, struct.pack("<bbb", self.pcb, self.fan, self.heater) + bytes(self.aux))
        if sub in (16, 17, 18):
            where = {16: self.present, 17: self.minimum, 18: self.maximum}[sub]
            return answer(sub, 0, struct.pack("<hhhh", *where))
        return answer(sub)

    def replies_for(self, code, payload):
        """The answers to one request, in order, or None when it is not the housing's."""
        if code == KOREAN_DAMBIRA:
            f = parse_request(payload)
            if f is None:
                return None
            out = [(REPLY_HOUSING, self.housing_answer(f))]
            for _ in range(self.flood):
                out.append((REPLY_HOUSING, self.housing_answer({"sub": 14, "channel": 0, "action": 0})))
            return out
        if code == WRITE_FILE_TO_SD:
            return [(REPLY_SD, struct.pack("<i", self.sd_result))]
        if code in (WRITE_RS232, WRITE_RS485):
            result = len(payload) if self.serial_result is None else self.serial_result
            reply, data = (REPLY_RS232, DATA_RS232) if code == WRITE_RS232 else (REPLY_RS485, DATA_RS485)
            # A port that sent nothing echoes nothing.
            return [(reply, struct.pack("<i", result))] + ([(data, bytes(payload))] if payload else [])
        return None


def add_arguments(p):
    p.add_argument("--customer-housing", action="store_true",
                   help="answer the customer housing (0x80000035) and the factory tests "
                        "(see camsim/customer_housing.py)")
    p.add_argument("--housing-aux", default="1,0,1,0,1,0,1", help="start states of the seven outputs")
    p.add_argument("--housing-temps", default="35,30,10", help="PCB,FAN,HEATER temperatures")
    p.add_argument("--housing-flood", type=int, default=0,
                   help="further temperature answers sent after each housing answer")
    p.add_argument("--factory-sd", type=int, default=0, help="result of the SD-card test")
    p.add_argument("--factory-serial-result", type=int, default=None,
                   help="result of the serial writes (default: the byte count)")


def from_args(recorder, args):
    if not args.customer_housing:
        return None
    return CustomerHousing(recorder, tuple(int(n) for n in args.housing_aux.split(",")),
                           tuple(int(n) for n in args.housing_temps.split(",")), args.factory_sd,
                           args.factory_serial_result, args.housing_flood)
