"""Camera simulator: an independent peer for the client's camera protocol tests.

Written from the wire formats of the camera command protocol, never from the client's
code. One module per wire format and per link:

  request_frame   request frames and segmented streams the client sends
  transfer_frame  reply transfer frames ("QJDF" header) the camera sends back
  records         measurement records and real-time information blocks
  search_frame    the 12-byte LAN search header
  recorder        JSON-lines record of every frame received
  faults          how bytes are written back (splits, garbage, oversized headers ...)
  command_link    the TCP command connection
  mo_frame        measurement-object fragment frames (older cameras)
  measure_link    the measurement connection of older cameras
  data_link       messages pushed to the client as transfer frames
  device_records  the device information record (reply 0x100F)
  config_records  the firmware (0x1018) and DSP configuration (0x1124) records
  search_link     the LAN search responder (UDP multicast)
  pelco_d         Pelco-D frames tunnelled to serial heads (expected frames for tests)
  cli             command line: python3 -m camsim --help
"""
