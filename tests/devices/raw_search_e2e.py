#!/usr/bin/python3
"""The raw-Ethernet search end to end: the built client under Xvfb in a network namespace of
its own (192.0.2.2/24); in a second namespace one simulated camera (camera simulator, GStreamer
RTSP server) whose raw-Ethernet side sits at its factory address 198.51.100.63/24, outside the
client's network. "Mac-P" lists it in "Different network segments"; "Change IP address" moves
it to 192.0.2.50 by raw frame and a new search lists it there; in "Mult-P" "Change Device
Name" renames it and the next search shows the name; then it is added and plays.

  raw_search_e2e.py BUILD_DIR SHOT_DIR     (root)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from moravel_testkit import xvfb_harness as xh  # noqa: E402
from moravel_testkit.peers import Peer, make_namespaces, prepare, remove_namespaces, start_client  # noqa: E402
from device_page_steps import Steps, stop, TAB_PREVIEW, TAB_DEVICES, REFRESH, ONLINE_ROW, ADD_TO_CLIENT, \
    LOGIN_PROTOCOL, LOGIN_SAVE, PLAY, WINDOW  # noqa: E402

PY = "/usr/bin/python3"
PASSWORD = "qvtz4807"  # the client's default device password
FACTORY, NEW_IP, CLIENT_IP = "198.51.100.63", "192.0.2.50", "192.0.2.2"
ID = str(os.getpid())
NS_CAM, NS_CLI = "mvre%sc" % ID, "mvre%sh" % ID
LINK_CAM, LINK_CLI = "mrec" + ID, "mreh" + ID
# Screen positions (1400 x 900) of the page's change buttons and the two dialogs' parts.
CHANGE_IP, CHANGE_NAME = (240, 531), (434, 531)
NAME_TEXT, NAME_OK = (735, 499), (687, 563)
IP_ADDR, IP_MASK, IP_GATEWAY, IP_OK = (749, 467), (749, 507), (749, 548), (637, 622)


def start_camera(work):
    sim_env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tests", "sim"))
    # The camera's services listen on every address, so they answer once it has moved.
    rtsp = Peer(NS_CAM, "rtsp", [PY, os.path.join(ROOT, "tests/sim/demo/thermal_rtsp.py"), "--host", "0.0.0.0",
                                 "--user", "admin", "--password", PASSWORD, "--fps", "10"], "PORT ", 1, work)
    cam = Peer(NS_CAM, "camsim", [PY, "-m", "camsim", "--host", "0.0.0.0", "--port", "0",
                                  "--device-info", "rawWidth=640,rawHeight=480,rawFps=25",
                                  "--udp-demo-objects", "3,1,1", "--udp-realinfo-count", "1000000000",
                                  "--udp-realinfo-rate", "5"], "camsim command port", 3, work, sim_env)
    answer = "ip=%s,name=Factory-Cam,rtsp=%d,cmd=%d,onvif=8080,move=1" % (FACTORY, rtsp.port, cam.port)
    raw = Peer(NS_CAM, "raw", [PY, "-m", "camsim", "--no-command", "--raw-search", LINK_CAM,
                               "--raw-search-answer", answer], "camsim raw search ready", None, work, sim_env)
    return [rtsp, cam, raw], rtsp.port


def run_steps(s, client, raw, rtsp_port):
    s.wait_ready()
    s.click(TAB_DEVICES)
    s.method(0)
    s.click(REFRESH)
    s.wait_log("Reruvere-VID: Ip V4: %s" % FACTORY)
    s.wait_rows(1)
    s.shot("01-mac-p-factory.png")
    s.click(ONLINE_ROW[0])
    s.keys("End")
    xh.wait_still(s.display, (0, 530, 1400, 120), what="the online list scrolled to its end")
    s.shot("02-segment.png")
    s.keys("Home")
    s.click(CHANGE_IP, 1.0)
    s.type_into(IP_ADDR, NEW_IP)
    s.type_into(IP_MASK, "255.255.255.0")
    s.type_into(IP_GATEWAY, "192.0.2.254")
    s.shot("03-change-ip.png")
    s.click(IP_OK, 1.0)
    xh.wait_for(lambda: "camsim raw network %s dhcp=0" % NEW_IP in raw.output(), 20, "the camera moved")
    s.wait_log("Reruvere-VID: ip %s" % NEW_IP)

    # A new raw search finds it at its new address, in the client's network.
    s.click(REFRESH)
    s.wait_log("Reruvere-VID: Ip V4: %s" % NEW_IP)
    s.wait_rows(1)
    s.shot("04-mac-p-moved.png")

    # "Mult-P": renamed over the group; the next search shows the name.
    s.method(1)
    s.click(REFRESH)
    s.wait_log("Device Search: Success find One New Device!", 3)
    s.wait_rows(1)
    s.click(ONLINE_ROW[0])
    s.click(CHANGE_NAME, 1.0)
    s.type_into(NAME_TEXT, "Gate-North")
    s.shot("05-change-name.png")
    s.click(NAME_OK, 1.0)
    xh.wait_for(lambda: "camsim raw name Gate-North" in raw.output(), 20, "the camera renamed")
    s.click(REFRESH)
    s.wait_log("Device Search: Success find One New Device!", 4)
    s.wait_rows(1)
    s.shot("06-mult-p-renamed.png")

    # Added "Fixed" at its new address, it plays from the live view's device list.
    s.click(ONLINE_ROW[0])
    s.click(ADD_TO_CLIENT, 1.0)
    s.click(LOGIN_PROTOCOL)
    s.keys("Home", "Down", "Return")
    s.click(LOGIN_SAVE, 1.0)
    s.shot("07-managed.png")
    s.click(TAB_PREVIEW, 1.0)
    s.click(WINDOW[0])
    s.click(PLAY[0], 0.5)
    s.wait_log("%s Rtsp Connect Success" % NEW_IP, 1)
    path = s.wait_picture("08-playing.png", 0)
    xh.check(s.picture(path, 0) > 0.05, "the moved camera shows a picture")


def main():
    ready = prepare(sys.argv, "raw-search-e2e-")
    if isinstance(ready, int):
        return ready
    build, shots, work, app = ready
    make_namespaces(NS_CAM, LINK_CAM, [FACTORY], NS_CLI, LINK_CLI, CLIENT_IP)
    peers = []
    try:
        peers, rtsp_port = start_camera(work)
        with xh.Display(1400, 900) as display:
            log = open(os.path.join(work, "client.out"), "w")
            client = start_client(NS_CLI, build, app, display.name, log)
            s = Steps(app, display, shots)
            try:
                xh.wait_main_window(s.env, client, log.name)
                run_steps(s, client, peers[2], rtsp_port)
            finally:
                if client.poll() is None:
                    stop(client)
    finally:
        for p in peers:
            p.stop()
        remove_namespaces(NS_CAM, NS_CLI)
    return xh.verdict(work)


if __name__ == "__main__":
    sys.exit(main())
