#pragma once
// The recording options and their keys of the options file (tavri.ini):
//
//   [Record]
//   KeepS=30        seconds of input kept and saved beside a snapshot or
//                   export as a WAV; 0: none kept; 0..MaxKeepSeconds
//   Format=wav      file format of a recording: wav or flac
//
// A value out of range or unknown gives that option's default.

#include "recording/AudioFileWriter.h"

namespace tavri {

class OptionsStore;

constexpr int DefaultKeepSeconds = 30;
constexpr int MaxKeepSeconds = 600;

int LoadKeepSeconds(const OptionsStore& store);
void StoreKeepSeconds(int seconds, OptionsStore& store);

AudioFileFormat LoadRecordFormat(const OptionsStore& store);
void StoreRecordFormat(AudioFileFormat format, OptionsStore& store);

}  // namespace tavri
