#!/usr/bin/python3
"""Writes the panel command's click sound (JVPanelContext.bundle/jv_put_dp.mp3):
a 60 ms 1.8 kHz tone, encoded by GStreamer's lame.

Run with the system Python (it needs python3-gi and gstreamer1.0-plugins-good):
    /usr/bin/python3 tools/art/make_click_sound.py app/bundle/JVPanelContext.bundle/jv_put_dp.mp3
"""
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

Gst.init(None)
out = sys.argv[1]
# 44.1 kHz mono, six buffers of 10 ms: a 60 ms beep.
pipeline = Gst.parse_launch(
    "audiotestsrc wave=sine freq=1800 volume=0.4 samplesperbuffer=441 num-buffers=6 "
    "! audio/x-raw,rate=44100,channels=1 ! audioconvert ! lamemp3enc target=bitrate bitrate=64 "
    f"! filesink location={out}")
pipeline.set_state(Gst.State.PLAYING)
bus = pipeline.get_bus()
msg = bus.timed_pop_filtered(10 * Gst.SECOND, Gst.MessageType.EOS | Gst.MessageType.ERROR)
pipeline.set_state(Gst.State.NULL)
if not msg or msg.type == Gst.MessageType.ERROR:
    sys.exit("could not write the click sound")
