#!/usr/bin/env python3
"""DHCP server tests against real clients inside network namespaces made by the test.

Topology (all names carry this process's id, everything is removed at the end):
    client ns  c0 (MAC set per case, 192.0.2.100/24 for the probe client)
        | veth
    server ns  s0 192.0.2.1/24          s1 198.51.100.1/24, default route via 198.51.100.254
                                            | veth
                                        decoy ns d0 198.51.100.254/24
The server's default route points away from the client, so a broadcast reply only reaches the
client when it leaves through the interface the request came in on.

Clients: busybox udhcpc, ISC dhclient, tshark for "no reply" proofs and dhcp_probe.py (our own
RFC 2131 client) for exact malformed and negative cases. Exit code 77 = skipped."""
import argparse
import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
import dhcp_probe  # noqa: E402
from moravel_testkit.peers import capture_rows  # noqa: E402
from moravel_testkit.xvfb_harness import wait_for  # noqa: E402

HOST = None
PREFIX = 'mrvdh'
TAG = f'{PREFIX}{os.getpid()}'
NS_C, NS_S, NS_D, NS_A = TAG + 'c', TAG + 's', TAG + 'd', TAG + 'a'
ALL_NS = [NS_C, NS_S, NS_D, NS_A]
SKIP = 77


def sh(*cmd, check=True, timeout=20, **kw):
    return subprocess.run(list(cmd), check=check, timeout=timeout, capture_output=True, text=True, **kw)


def nsx(ns, *cmd, **kw):
    return sh('ip', 'netns', 'exec', ns, *cmd, **kw)


def kill_ns(ns):
    r = sh('ip', 'netns', 'pids', ns, check=False)
    for pid in r.stdout.split():
        try:
            os.kill(int(pid), signal.SIGKILL)
        except (ProcessLookupError, ValueError):
            pass
    sh('ip', 'netns', 'del', ns, check=False)


def remove_stale():
    """Namespaces left by an earlier run that was killed (its process is gone)."""
    r = sh('ip', 'netns', 'list', check=False)
    for line in r.stdout.splitlines():
        name = line.split()[0] if line.split() else ''
        if not name.startswith(PREFIX):
            continue
        digits = ''.join(ch for ch in name[len(PREFIX):] if ch.isdigit())
        if digits and not os.path.exists(f'/proc/{digits}'):
            kill_ns(name)


def cleanup():
    for ns in ALL_NS:
        kill_ns(ns)


def build_topology():
    for ns in (NS_C, NS_S, NS_D):
        sh('ip', 'netns', 'add', ns)
    sh('ip', 'link', 'add', 'c0', 'netns', NS_C, 'type', 'veth', 'peer', 'name', 's0', 'netns', NS_S)
    sh('ip', 'link', 'add', 's1', 'netns', NS_S, 'type', 'veth', 'peer', 'name', 'd0', 'netns', NS_D)
    for ns in (NS_C, NS_S, NS_D):
        nsx(ns, 'ip', 'link', 'set', 'lo', 'up')
    nsx(NS_S, 'ip', 'addr', 'add', '192.0.2.1/24', 'dev', 's0')
    nsx(NS_S, 'ip', 'addr', 'add', '198.51.100.1/24', 'dev', 's1')
    nsx(NS_D, 'ip', 'addr', 'add', '198.51.100.254/24', 'dev', 'd0')
    nsx(NS_C, 'ip', 'addr', 'add', '192.0.2.100/24', 'dev', 'c0')
    for ns, dev in ((NS_S, 's0'), (NS_S, 's1'), (NS_D, 'd0'), (NS_C, 'c0')):
        nsx(ns, 'ip', 'link', 'set', dev, 'up')
    nsx(NS_S, 'ip', 'route', 'add', 'default', 'via', '198.51.100.254')


def set_client_mac(mac):
    nsx(NS_C, 'ip', 'link', 'set', 'c0', 'address', mac)


def mac_bytes(mac):
    return bytes(int(x, 16) for x in mac.split(':'))


class Host:
    """The library host program inside the server namespace."""

    def __init__(self, folder, ns=NS_S):
        env = dict(os.environ, DUZ_DHCP_DIR=folder)
        self.proc = subprocess.Popen(['ip', 'netns', 'exec', ns, HOST], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, env=env, bufsize=1)
        self.lines = queue.Queue()
        self.logs, self.acks = [], []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip('\n')
            with self.lock:
                if line.startswith('LOG '):
                    self.logs.append(line[4:])
                    continue
                if line.startswith('ACK '):
                    self.acks.append(line[4:].split())
                    continue
            self.lines.put(line)

    def cmd(self, text, timeout=10):
        self.proc.stdin.write(text + '\n')
        self.proc.stdin.flush()
        return self.lines.get(timeout=timeout)

    def log_lines(self):
        with self.lock:
            return list(self.logs)

    def ack_lines(self):
        with self.lock:
            return list(self.acks)

    def wait_acks(self, count, timeout=60):
        """The host reports an ACK on its output as it sends it; the client may hold its lease
        before the reader thread has taken that line."""
        end = time.monotonic() + timeout
        while len(self.ack_lines()) < count and time.monotonic() < end:
            time.sleep(0.02)
        return self.ack_lines()

    def wait_log(self, text, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(text in line for line in self.log_lines()):
                return True
            time.sleep(0.02)
        return False

    def quit(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write('quit\n')
                self.proc.stdin.flush()
                self.proc.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except (BrokenPipeError, OSError):
                pass
        return self.proc.returncode


def write_ini(folder, ini_ip='192.0.2.10', mask='255.255.255.0', router='192.0.2.1',
              limit_mac='CC-00-00-00-00-00', limit_len=0, index=0):
    with open(os.path.join(folder, 'dhcp_ini.json'), 'w') as f:
        json.dump({'limit_mac': limit_mac, 'ini_ip': ini_ip, 'subnet mask': mask, 'router': router,
                   'index': index, 'limit_len': limit_len}, f)


def udhcpc(folder, tries=3, extra=()):
    """busybox udhcpc in the client namespace; returns the lease it bound (dict) or None."""
    lease = os.path.join(folder, 'udhcpc.lease')
    if os.path.exists(lease):
        os.unlink(lease)
    script = os.path.join(folder, 'udhcpc.sh')
    with open(script, 'w') as f:
        f.write('#!/bin/sh\n[ "$1" = bound ] || exit 0\n'
                f'printf "ip=%s\\nsubnet=%s\\nrouter=%s\\n" "$ip" "$subnet" "$router" > {lease}\n')
    os.chmod(script, 0o755)
    nsx(NS_C, 'busybox', 'udhcpc', '-f', '-q', '-n', '-i', 'c0', '-t', str(tries), '-T', '1',
        '-s', script, *extra, check=False, timeout=tries + 10)
    return read_kv(lease)


def read_text(path):
    with open(path) as f:
        return f.read()


def read_kv(path):
    if not os.path.exists(path):
        return None
    out = {}
    with open(path) as f:
        for line in f:
            if '=' in line:
                k, v = line.rstrip('\n').split('=', 1)
                out[k] = v
    return out


def probe(datagrams, wait=0.4):
    args = ['-' if len(d) == 0 else d.hex() for d in datagrams]
    r = nsx(NS_C, sys.executable, os.path.join(HERE, 'dhcp_probe.py'), '--iface', 'c0',
            '--wait', str(wait), *args, timeout=30)
    return json.loads(r.stdout)


MARKER_PORT = '9'


def send_marker():
    """One UDP datagram from the client namespace to the discard port of the server's address
    (no DHCP port, so neither the server nor the capture's DHCP rows see it)."""
    nsx(NS_C, sys.executable, '-c', 'import socket; socket.socket(socket.AF_INET, socket.SOCK_DGRAM)'
        f'.sendto(b"capture marker", ("192.0.2.1", {MARKER_PORT}))')


def jq(path, program):
    return json.loads(sh('jq', '-c', program, path).stdout)


class DhcpNamespaceTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='dhcp-test-')
        self.hosts = []

    def tearDown(self):
        for h in self.hosts:
            h.quit()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_host(self, **ini):
        if ini is not None:
            write_ini(self.dir, **ini)
        h = Host(self.dir)
        self.hosts.append(h)
        self.assertEqual(h.cmd('callback on'), 'OK')
        self.assertEqual(h.cmd('open'), 'OPEN 1')
        return h

    def offer(self, replies):
        return [r for r in replies if r.get('options', {}).get('53') == '02']

    # -- real clients ---------------------------------------------------------------------

    def test_udhcpc_leases_computed_values_and_next_address_for_second_mac(self):
        h = self.start_host()
        set_client_mac('02:00:00:00:00:01')
        lease = udhcpc(self.dir)
        self.assertEqual(lease, {'ip': '192.0.2.10', 'subnet': '255.255.255.0', 'router': '192.0.2.1'})
        set_client_mac('02:00:00:00:00:02')
        lease = udhcpc(self.dir)
        self.assertEqual(lease, {'ip': '192.0.2.11', 'subnet': '255.255.255.0', 'router': '192.0.2.1'})
        self.assertEqual(h.wait_acks(2), [
            ['02:00:00:00:00:01', '192.0.2.10', '255.255.255.0', '192.0.2.1'],
            ['02:00:00:00:00:02', '192.0.2.11', '255.255.255.0', '192.0.2.1']], 'the ACKs reported within 60 s')
        self.assertIn('DUZ-DHCP:  Sendto Offer Success', h.log_lines())
        self.assertIn('DUZ-DHCP:  Sendto Ack Success', h.log_lines())

    def test_dhclient_obtains_lease(self):
        h = self.start_host()
        set_client_mac('02:00:00:00:00:07')
        lease = os.path.join(self.dir, 'dhclient.out')
        script = os.path.join(self.dir, 'dhclient.sh')
        with open(script, 'w') as f:
            f.write('#!/bin/sh\ncase "$reason" in BOUND|RENEW|REBOOT)\n'
                    f'printf "ip=%s\\nsubnet=%s\\nrouter=%s\\n" "$new_ip_address" "$new_subnet_mask"'
                    f' "$new_routers" > {lease};; esac\nexit 0\n')
        os.chmod(script, 0o755)
        pidfile = os.path.join(self.dir, 'dhclient.pid')
        leases = os.path.join(self.dir, 'dhclient.leases')
        try:
            nsx(NS_C, 'dhclient', '-1', '-lf', leases, '-pf', pidfile, '-sf', script, 'c0',
                check=False, timeout=30)
        finally:
            # "dhclient -x" would first send one more DHCPREQUEST (INIT-REBOOT) from the lease
            # file; a plain SIGTERM stops the client without touching the network.
            if os.path.exists(pidfile):
                try:
                    os.kill(int(read_text(pidfile).strip()), signal.SIGTERM)
                except (ValueError, ProcessLookupError):
                    pass
        self.assertEqual(read_kv(lease), {'ip': '192.0.2.10', 'subnet': '255.255.255.0',
                                          'router': '192.0.2.1'})
        self.assertEqual(h.wait_acks(1), [['02:00:00:00:00:07', '192.0.2.10', '255.255.255.0',
                                          '192.0.2.1']], 'the ACK reported within 60 s')

    def test_client_outside_prefix_gets_no_offer(self):
        h = self.start_host()
        self.assertEqual(h.cmd('limit 001122 3'), 'OK')
        set_client_mac('00:11:23:00:00:01')
        pcap = os.path.join(self.dir, 'c0.pcap')
        cap = subprocess.Popen(['ip', 'netns', 'exec', NS_C, 'tshark', '-q', '-i', 'c0', '-f', 'udp',
                                '-w', pcap], stderr=subprocess.PIPE, text=True)
        try:
            # tshark says "Capturing on" a moment before dumpcap takes packets: markers go out
            # until one is in the file (dumpcap writes each packet through).
            for line in cap.stderr:
                if 'Capturing on' in line:
                    break
            wait_for(lambda: send_marker() or capture_rows(pcap, 'udp.dstport').count([MARKER_PORT]),
                     30, 'the capture on c0 to hold a marker datagram', step=0.2)
            lease = udhcpc(self.dir, tries=2)
            # udhcpc waited its second after the last DISCOVER, so a reply would be in already;
            # what is left is dumpcap writing the DISCOVERs before the SIGINT ends it.
            wait_for(lambda: len([r for r in capture_rows(pcap, 'udp.srcport', 'dhcp.option.dhcp')
                                  if r == ['68', '1']]) >= 2,
                     30, "the capture to hold udhcpc's two DHCPDISCOVERs", step=0.2)
        finally:
            cap.send_signal(signal.SIGINT)
            cap.wait(timeout=10)
            cap.stderr.close()
        self.assertIsNone(lease)
        rows = capture_rows(pcap, 'udp.srcport', 'dhcp.option.dhcp')
        discovers = [r for r in rows if r[0] == '68' and r[1] == '1']
        replies = [r for r in rows if r[0] == '67']
        self.assertGreaterEqual(len(discovers), 2)
        self.assertEqual(replies, [])
        # The same server still answers a client inside the prefix.
        set_client_mac('00:11:22:00:00:01')
        self.assertEqual(udhcpc(self.dir)['ip'], '192.0.2.10')

    def test_request_from_unknown_client_gets_no_reply(self):
        h = self.start_host()
        unknown = mac_bytes('02:00:00:00:00:99')
        replies = probe([dhcp_probe.build_request(unknown, 3, requested_ip=[192, 0, 2, 10],
                                                  server_id=[192, 0, 2, 1])])
        self.assertEqual(replies, [[]])
        self.assertFalse(any('Sendto' in line for line in h.log_lines()))
        self.assertEqual(h.ack_lines(), [])

    # -- history and addresses -----------------------------------------------------------

    def test_history_survives_restart_and_held_addresses_are_not_reused(self):
        a, b = mac_bytes('02:00:00:00:00:0a'), mac_bytes('02:00:00:00:00:0b')
        h = self.start_host()
        r = probe([dhcp_probe.build_request(a, 1), dhcp_probe.build_request(a, 3)])
        self.assertEqual(r[0][0]['yiaddr'], '192.0.2.10')
        self.assertEqual(r[1][0]['options']['53'], '05')
        self.assertEqual(h.cmd('close'), 'CLOSE 0')
        h.quit()

        history = os.path.join(self.dir, 'dhcp_hisrory.json')
        self.assertEqual(jq(history, '[.[] | keys_unsorted]'), [['mac', 'ip', 'subnet mask', 'router']])
        self.assertEqual(jq(history, '.'), [{'mac': '02-00-00-00-00-0A', 'ip': '192.0.2.10',
                                             'subnet mask': '255.255.255.0', 'router': '192.0.2.1'}])
        ini = os.path.join(self.dir, 'dhcp_ini.json')
        self.assertEqual(jq(ini, 'keys_unsorted'),
                         ['limit_mac', 'ini_ip', 'subnet mask', 'router', 'index', 'limit_len'])
        self.assertEqual(jq(ini, '.index'), 1)

        # A new run counts from the start address again, changed meanwhile for the known client.
        h2 = Host(self.dir)
        self.hosts.append(h2)
        h2.cmd('callback on')
        self.assertEqual(h2.cmd('open'), 'OPEN 1')
        self.assertEqual(h2.cmd('start 192.0.2.9'), 'OK')
        r = probe([dhcp_probe.build_request(b, 1), dhcp_probe.build_request(b, 3),
                   dhcp_probe.build_request(a, 1), dhcp_probe.build_request(a, 3)])
        # candidates .9 (free) for b; the known client keeps .10
        self.assertEqual(r[0][0]['yiaddr'], '192.0.2.9')
        self.assertEqual(r[2][0]['yiaddr'], '192.0.2.10')
        self.assertEqual(r[3][0]['yiaddr'], '192.0.2.10')
        c = mac_bytes('02:00:00:00:00:0c')
        r = probe([dhcp_probe.build_request(c, 1)])
        # .10 is held by the remembered client: the next new client skips it
        self.assertEqual(r[0][0]['yiaddr'], '192.0.2.11')
        self.assertEqual(h2.cmd('config').split()[-1], 'index=2')

    def test_never_hands_out_network_broadcast_router_or_own_address(self):
        self.start_host(ini_ip='192.0.2.254')
        macs = [mac_bytes(f'02:00:00:00:01:{i:02x}') for i in range(3)]
        r = probe([dhcp_probe.build_request(m, 1) for m in macs])
        # .254, then (254+1) mod 255 = .0 (network), .1 (router and the server itself), then .2
        self.assertEqual([x[0]['yiaddr'] for x in r], ['192.0.2.254', '192.0.2.2', '192.0.2.3'])

    def test_reply_layout(self):
        self.start_host()
        m = mac_bytes('02:00:00:00:00:31')
        r = probe([dhcp_probe.build_request(m, 1, xid=0xCAFEBABE, secs=7)])[0]
        self.assertEqual(len(r), 1)
        reply = r[0]
        self.assertEqual(reply['len'], 298)
        self.assertEqual(reply['end_at'], 297)
        self.assertEqual((reply['op'], reply['xid'], reply['secs'], reply['flags']), (2, 0xCAFEBABE, 7, 0))
        self.assertEqual(reply['chaddr'], '02:00:00:00:00:31')
        self.assertEqual(reply['cookie'], '63825363')
        self.assertEqual(reply['options'], {
            '53': '02', '54': 'c0000201', '1': 'ffffff00', '3': 'c0000201', '6': '00000000',
            '15': b'Duz Server'.hex(), '51': '00015180', '58': '00015180', '59': '00015180'})

    # -- bad input -----------------------------------------------------------------------

    def test_bad_datagrams_are_dropped_with_a_log_line_and_the_server_keeps_running(self):
        h = self.start_host()
        m = mac_bytes('02:00:00:00:00:21')
        good = dhcp_probe.build_request(m, 1)
        bad_cookie = dhcp_probe.build_request(m, 1, cookie=b'\x63\x82\x53\x64')
        cases = [
            (b'', 'empty datagram'),
            (good[:100], 'datagram too short'),
            (good[:240], 'datagram too short'),
            (good + bytes(12000), 'larger than 10240'),
            (bad_cookie, 'wrong magic cookie'),
            (dhcp_probe.build_request(m, 1, op=2), 'not a BOOTREQUEST'),
            (dhcp_probe.build_request(m, 1, options_first=False), 'first option is not the message type'),
            (dhcp_probe.build_request(m, 8), 'message type not served'),
        ]
        r = probe([c[0] for c in cases] + [good], wait=0.3)
        for (_, why), replies in zip(cases, r):
            self.assertEqual(replies, [], why)
            self.assertTrue(h.wait_log(why), '%s: not logged within 60 s' % why)
        self.assertEqual(self.offer(r[-1])[0]['yiaddr'], '192.0.2.10')
        self.assertEqual(h.cmd('isopen'), 'ISOPEN 1')

    # -- open and close ------------------------------------------------------------------

    def test_open_reports_failure_when_port_cannot_be_bound(self):
        write_ini(self.dir)
        blocker = subprocess.Popen(['ip', 'netns', 'exec', NS_S, sys.executable, '-c',
                                    'import socket,sys\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n'
                                    's.bind(("",67))\nprint("bound",flush=True)\nsys.stdin.read()'],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(blocker.stdout.readline().strip(), 'bound')
            h = Host(self.dir)
            self.hosts.append(h)
            self.assertEqual(h.cmd('open'), 'OPEN 0')
            self.assertIn('DUZ-DHCP: bind  Failure', h.log_lines())
            self.assertEqual(h.cmd('isopen'), 'ISOPEN 0')
        finally:
            blocker.stdin.close()
            blocker.wait(timeout=10)
            blocker.stdout.close()
        # Once the port is free the same process can start the server; twice gives 1 then 0.
        self.assertEqual(h.cmd('open'), 'OPEN 1')
        self.assertEqual(h.cmd('open'), 'OPEN 0')
        self.assertEqual(h.cmd('isopen'), 'ISOPEN 1')
        self.assertEqual(h.cmd('close'), 'CLOSE 0')
        self.assertEqual(h.cmd('isopen'), 'ISOPEN 0')
        self.assertEqual(h.cmd('close'), 'CLOSE 0')

    def test_files_are_replaced_atomically_and_empty_run_leaves_empty_history(self):
        write_ini(self.dir)
        history = os.path.join(self.dir, 'dhcp_hisrory.json')
        ini = os.path.join(self.dir, 'dhcp_ini.json')
        with open(history, 'w') as f:
            f.write('[]')
        # Hard links keep the old files' contents: rewriting in place would change them too.
        os.link(history, history + '.old')
        os.link(ini, ini + '.old')
        old_ini = read_text(ini)
        h = Host(self.dir)
        self.hosts.append(h)
        self.assertEqual(h.cmd('open'), 'OPEN 1')
        self.assertEqual(h.cmd('close'), 'CLOSE 0')
        self.assertEqual(read_text(history + '.old'), '[]')
        self.assertEqual(read_text(ini + '.old'), old_ini)
        self.assertEqual(os.path.getsize(history), 0)
        self.assertEqual(jq(ini, '.'), {'limit_mac': 'CC-00-00-00-00-00', 'ini_ip': '192.0.2.10',
                                        'subnet mask': '255.255.255.0', 'router': '192.0.2.1',
                                        'index': 0, 'limit_len': 0})
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ['dhcp_hisrory.json', 'dhcp_hisrory.json.old', 'dhcp_ini.json', 'dhcp_ini.json.old'])


class AdapterScanTest(unittest.TestCase):
    """The start values taken from the adapters of the namespace the library runs in."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='dhcp-scan-')
        sh('ip', 'netns', 'add', NS_A)

    def tearDown(self):
        kill_ns(NS_A)
        shutil.rmtree(self.dir, ignore_errors=True)

    def config(self):
        h = Host(self.dir, ns=NS_A)
        try:
            line = h.cmd('config')
        finally:
            h.quit()
        return dict(kv.split('=', 1) for kv in line.split()[1:])

    def test_gateway_254_gives_a_start_that_is_not_the_broadcast_address_and_last_adapter_wins(self):
        self.assertEqual(self.config()['ini_ip'], '192.168.7.2')  # no gateway: defaults
        sh('ip', 'link', 'add', 'a0', 'netns', NS_A, 'type', 'veth', 'peer', 'name', 'a1', 'netns', NS_A)
        nsx(NS_A, 'ip', 'addr', 'add', '10.0.0.1/24', 'dev', 'a0')
        for dev in ('a0', 'a1'):
            nsx(NS_A, 'ip', 'link', 'set', dev, 'up')
        nsx(NS_A, 'ip', 'route', 'add', 'default', 'via', '10.0.0.254', 'dev', 'a0')
        c = self.config()
        self.assertEqual((c['router'], c['mask'], c['ini_ip']), ('10.0.0.254', '255.255.255.0', '10.0.0.1'))

        sh('ip', 'link', 'add', 'b0', 'netns', NS_A, 'type', 'veth', 'peer', 'name', 'b1', 'netns', NS_A)
        nsx(NS_A, 'ip', 'addr', 'add', '172.16.5.1/16', 'dev', 'b0')
        for dev in ('b0', 'b1'):
            nsx(NS_A, 'ip', 'link', 'set', dev, 'up')
        nsx(NS_A, 'ip', 'route', 'add', 'default', 'via', '172.16.0.1', 'dev', 'b0', 'metric', '50')
        c = self.config()
        self.assertEqual((c['router'], c['mask'], c['ini_ip']), ('172.16.0.1', '255.255.0.0', '172.16.0.2'))

        # The settings file, read after the scan, overrides it.
        write_ini(self.dir, ini_ip='192.0.2.50', limit_mac='00-11-22-33-44-55', limit_len=3, index=7)
        c = self.config()
        self.assertEqual((c['ini_ip'], c['router'], c['limit_mac'], c['limit_len'], c['index']),
                         ('192.0.2.50', '192.0.2.1', '00:11:22:33:44:55', '3', '7'))


def main():
    global HOST
    ap = argparse.ArgumentParser()
    ap.add_argument('--host', required=True)
    args, rest = ap.parse_known_args()
    HOST = os.path.abspath(args.host)
    missing = [t for t in ('ip', 'busybox', 'dhclient', 'tshark', 'jq') if not shutil.which(t)]
    if missing:
        print('SKIP: missing tools: ' + ', '.join(missing))
        return SKIP
    remove_stale()
    try:
        build_topology()
    except (subprocess.CalledProcessError, OSError) as e:
        cleanup()
        print(f'SKIP: network namespaces cannot be created here ({e})')
        return SKIP
    # ctest stops a test that runs too long with SIGTERM on some versions: clean up then too.
    signal.signal(signal.SIGTERM, lambda *_: (cleanup(), os._exit(1)))
    try:
        prog = unittest.main(argv=[sys.argv[0], '-v'] + rest, exit=False)
        return 0 if prog.result.wasSuccessful() else 1
    finally:
        cleanup()


if __name__ == '__main__':
    sys.exit(main())
