#pragma once
// Configuration files for the start-up tests: a record as a close of the
// program writes it, and (from support/SettingsRecords.h) records as the
// file's bytes, written whole or cut and read back.

#include "core/SpecData.h"
#include "support/SettingsRecords.h"

namespace tavri {

// A record as a close of this program writes it: the sonagraph shown at
// 11025 Hz with the Nyquist bandwidth, the other modes remembering their own
// rates, FSK tracking, the refresh on the timer at 250 ms, and the window
// moved and resized. Every value survives a start and a close unchanged.
inline TSpecData SonagraphRecord() {
  TSpecData record;
  record.Mode = 3000;
  record.MarkX = 60;
  record.SpaceX = 120;
  record.AvgCount = 10;
  record.WaveRate = 22050;
  record.SonaRate = 11025;
  record.SonaBW = 5512;
  record.SpecRate = 8000;
  record.SpecBW = 3000;
  record.SpecGainPos = 30;
  record.WaveGainPos = 40;
  record.HzPerBin = 5512.0 / 256;
  record.BandwidthPos = 5512;
  record.WinTop = 100;
  record.WinLeft = 200;
  record.WinHeight = 300;
  record.WinWidth = 450;
  record.SonaFlow = 1;
  record.TrackMode = 4000;
  record.SpeedPos = 250;
  record.SampleSpeedOn = 0;
  record.NyquistOn = 0;
  record.TriggerOn = 0;
  return record;
}

}  // namespace tavri
